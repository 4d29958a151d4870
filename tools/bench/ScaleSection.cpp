// The scale section: how the timer service fares with the number of live events. A
// probe at delay 1 ms among events - 1 background events that tick at delays spread over
// 100..199 ms (so that their ticks spread out rather than come in bursts); the probe's
// first window ticks, after the background has settled, are measured, and the CPU of
// the thread that delivers them all over those ticks.
#include "Report.h"
#include "Sections.h"
#include "Statistics.h"
#include "TickRecorder.h"

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

namespace bench {

namespace {

constexpr std::size_t kEventCounts[] = {1, 100, 10'000};
constexpr UINT kProbeDelayMs = 1;
constexpr UINT kBackgroundDelayMs = 100;  // the shortest; they spread over 100 ms more
constexpr auto kBackgroundSettles = std::chrono::milliseconds(300);  // past their first ticks

struct ScaleFigure {
    std::size_t events = 0;
    double setAllMs = 0, killAllMs = 0;  // setting, then killing, every event in turn
    std::uint64_t ticksMeasured = 0;     // probe and background ticks in the window
    double cpuUsPerTick = std::nan("");  // the delivering thread's, over those ticks
    Figures probe;
};

// The probe's recorder, and the background's ticks counted alongside, snapshot at the
// probe's first and last tick of the window. All written on the delivering thread.
struct Probe {
    explicit Probe(std::size_t window) : recorder(window, Nanoseconds{kProbeDelayMs} * 1'000'000) {}
    TickRecorder recorder;
    std::atomic<std::uint64_t> backgroundTicks{0};
    std::uint64_t backgroundAtFirst = 0, backgroundAtLast = 0;

    static void CALLBACK background(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        reinterpret_cast<Probe*>(user)->backgroundTicks.fetch_add(1, std::memory_order_relaxed);
    }
    static void CALLBACK probe(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        Probe& self = *reinterpret_cast<Probe*>(user);
        const std::size_t before = self.recorder.recorded();
        const std::uint64_t background = self.backgroundTicks.load(std::memory_order_relaxed);
        self.recorder.record();
        if (before == 0) self.backgroundAtFirst = background;
        if (before + 1 == self.recorder.wanted()) self.backgroundAtLast = background;
    }
};

double msSince(Nanoseconds start) { return static_cast<double>(monotonicNow() - start) / 1e6; }

ScaleFigure measureService(std::size_t events, std::size_t window) {
    ScaleFigure figure;
    figure.events = events;
    auto probe = std::make_unique<Probe>(window);
    const auto user = reinterpret_cast<DWORD_PTR>(probe.get());
    std::vector<UINT> ids;
    const Nanoseconds setStart = monotonicNow();
    for (std::size_t i = 1; i < events; ++i) {
        const UINT delay = kBackgroundDelayMs + static_cast<UINT>(i % kBackgroundDelayMs);
        ids.push_back(timeSetEvent(delay, 0, &Probe::background, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    }
    figure.setAllMs = msSince(setStart);
    if (events > 1) std::this_thread::sleep_for(kBackgroundSettles);

    const Nanoseconds probeStart = monotonicNow();
    probe->recorder.setStart(probeStart);
    ids.push_back(timeSetEvent(kProbeDelayMs, 0, &Probe::probe, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    figure.setAllMs += msSince(probeStart);
    probe->recorder.waitUntilDone();

    const Nanoseconds killStart = monotonicNow();
    for (const UINT id : ids) {
        if (id != 0) timeKillEvent(id);
    }
    figure.killAllMs = msSince(killStart);

    figure.probe = figuresOf(probe->recorder);
    if (const auto cpu = probe->recorder.cpu()) {
        figure.ticksMeasured = (window - 1) + (probe->backgroundAtLast - probe->backgroundAtFirst);
        figure.cpuUsPerTick = static_cast<double>(*cpu) / 1000.0 /
                              static_cast<double>(std::max<std::uint64_t>(1, figure.ticksMeasured));
    }
    return figure;
}

}  // namespace

void runScale(const Schedule& schedule) {
    const std::size_t window = std::min<std::size_t>(schedule.ticks, 2000);
    std::vector<ScaleFigure> figures;
    for (const std::size_t events : kEventCounts) figures.push_back(measureService(events, window));

    std::cout << "## Scale: events alive on the service\n\n"
              << "| events | set all ms | kill all ms | ticks measured | CPU us/tick | CPU x | probe median us | "
                 "probe p99 us |\n|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const ScaleFigure& figure : figures) {
        const double ratio = figure.cpuUsPerTick / figures.front().cpuUsPerTick;  // NaN without either
        std::cout << "| " << figure.events << " | " << fixed(figure.setAllMs, 3) << " | "
                  << fixed(figure.killAllMs, 3) << " | " << figure.ticksMeasured << " | "
                  << fixed(figure.cpuUsPerTick, 2) << " | " << fixed(ratio, 2) << " | "
                  << fixed(figure.probe.medianUs, 1) << " | " << fixed(figure.probe.p99Us, 1) << " |\n";
    }
    std::cout << "\nThe probe's " << window << " ticks; x: to 1 event.\n\n";
}

}  // namespace bench
