// The two kinds on our timer service: TMMTimer as the window drives it, and the service's
// functions called directly.
#include "Kinds.h"

#include <MMTimer.h>
#include <mmsystem.h>

namespace bench {

namespace {

void CALLBACK recordTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<TickRecorder*>(user)->record();
}

// The window's counter in miniature: its tick handler records instead of counting.
struct Probe {
    TickRecorder* recorder;
    void Tick() { recorder->record(); }
};

}  // namespace

std::string runMMTimer(const Schedule& schedule, TickRecorder& recorder) {
    Probe probe{&recorder};
    TMMTimer timer;
    timer.FOnTimer = TClosure<>::Bind<&Probe::Tick>(&probe);
    timer.SetResolution(schedule.resolutionMs);
    timer.FInterval = schedule.delayMs;

    // The service fixes the schedule's start inside timeSetEvent, within SetEnabled.
    const Nanoseconds start = monotonicNow();
    recorder.setStart(start);
    timer.SetEnabled(true);
    recorder.setStartCallTook(monotonicNow() - start);
    if (timer.TimerID() == 0) return "TMMTimer did not start";

    recorder.waitUntilDone();
    recorder.settle();
    timer.SetEnabled(false);
    return {};
}

std::string runService(const Schedule& schedule, TickRecorder& recorder) {
    const Nanoseconds start = monotonicNow();
    recorder.setStart(start);
    const UINT id = timeSetEvent(schedule.delayMs, schedule.resolutionMs, &recordTick,
                                 reinterpret_cast<DWORD_PTR>(&recorder), TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    recorder.setStartCallTook(monotonicNow() - start);
    if (id == 0) return "timeSetEvent refused the schedule";

    recorder.waitUntilDone();
    recorder.settle();
    timeKillEvent(id);
    return {};
}

}  // namespace bench
