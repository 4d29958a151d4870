/*
 * Measures the timer service through its public calls: the cost per tick with many events alive,
 * and the time to kill an idle event. For scale, background events only bump a counter while a
 * probe event records its lateness and marks the counter at both ends of its window. The callbacks
 * reach their shared ScaleRun through the user argument, so it must outlive the events. The
 * setting thread therefore kills the events first and reads the results afterwards.
 */
#include "ServiceFigures.h"

#include "Statistics.h"
#include "TickRecorder.h"

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace bench {

namespace {

constexpr UINT kProbeDelayMs = 1;
constexpr UINT kBackgroundDelayMs = 100;     // the shortest; they spread over 100 ms more
constexpr auto kBackgroundSettles = std::chrono::milliseconds(300);  // past their first ticks

// What the service thread counts and snapshots for one scale run. Only the service
// thread writes it while the events live; the kills order those writes before the reads.
struct ScaleRun {
    explicit ScaleRun(std::size_t windowTicks) : probe(windowTicks, Nanoseconds{kProbeDelayMs} * 1'000'000) {}
    TickRecorder probe;
    std::atomic<std::uint64_t> backgroundTicks{0};
    std::uint64_t backgroundAtFirst = 0;
    std::uint64_t backgroundAtLast = 0;
};

void CALLBACK backgroundTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto& run = *reinterpret_cast<ScaleRun*>(user);
    run.backgroundTicks.fetch_add(1, std::memory_order_relaxed);
}

void CALLBACK ignoreTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

void CALLBACK probeTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto& run = *reinterpret_cast<ScaleRun*>(user);
    const std::size_t before = run.probe.recorded();
    // Ticks go on arriving until the kill; those past the window are dropped here, so they cannot
    // change the snapshots.
    if (before >= run.probe.wanted()) return;
    const std::uint64_t background = run.backgroundTicks.load(std::memory_order_relaxed);
    run.probe.record();
    // Snapshot alongside the recorder's CPU readings at the window's first and last tick.
    if (before == 0) run.backgroundAtFirst = background;
    // The record() call above has already woken the waiting thread, so this write may come after
    // the wake-up. The waiter must kill the probe, set with TIME_KILL_SYNCHRONOUS, before it reads
    // the value.
    if (before + 1 == run.probe.wanted()) run.backgroundAtLast = background;
}

double msSince(Nanoseconds start) { return static_cast<double>(monotonicNow() - start) / 1e6; }

}  // namespace

ScaleFigure measureScale(std::size_t events, std::size_t windowTicks) {
    ScaleFigure figure;
    figure.events = events;
    auto run = std::make_unique<ScaleRun>(windowTicks);
    const auto user = reinterpret_cast<DWORD_PTR>(run.get());

    std::vector<UINT> ids;
    ids.reserve(events);
    const Nanoseconds setStart = monotonicNow();
    for (std::size_t i = 1; i < events; ++i) {
        // Counting from 1 leaves room for the probe in the total. The delays cycle: i = 1 gives
        // 101 ms, i = 99 gives 199 ms and i = 100 gives 100 ms again.
        const UINT delay = kBackgroundDelayMs + static_cast<UINT>(i % kBackgroundDelayMs);
        ids.push_back(timeSetEvent(delay, 0, &backgroundTick, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    }
    figure.setAllMs = msSince(setStart);
    if (events > 1) std::this_thread::sleep_for(kBackgroundSettles);

    const Nanoseconds probeStart = monotonicNow();
    // The start must be set before the event exists, because the first tick already computes its
    // lateness from it.
    run->probe.setStart(probeStart);
    ids.push_back(timeSetEvent(kProbeDelayMs, 0, &probeTick, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    figure.setAllMs += msSince(probeStart);
    run->probe.setStartCallTook(monotonicNow() - probeStart);

    const Nanoseconds planned = static_cast<Nanoseconds>(windowTicks) * kProbeDelayMs * 1'000'000;
    // The limit is four times the plan and 2 s more: 2,000 ticks plan 2 s and may take 10 s. After
    // a timeout the events are still killed, and cpuUsPerTick stays empty because the recorder is
    // incomplete.
    run->probe.waitUntilDone(probeStart + 4 * planned + 2'000'000'000);

    const Nanoseconds killStart = monotonicNow();
    for (const UINT id : ids) {
        if (id != 0) timeKillEvent(id);
    }
    figure.killAllMs = msSince(killStart);

    const Figures probe = figuresOf(run->probe);
    figure.probeMedianUs = probe.medianUs;
    figure.probeP99Us = probe.p99Us;
    if (const auto cpu = run->probe.cpu()) {
        // The CPU readings are taken inside the first and the last probe tick, so they span one
        // probe tick fewer than recorded: 2,000 give 1,999. The background ticks counted between
        // the two snapshots are added.
        figure.ticksMeasured =
            (run->probe.wanted() - 1) + (run->backgroundAtLast - run->backgroundAtFirst);
        figure.cpuUsPerTick = static_cast<double>(*cpu) / 1000.0 /
                              static_cast<double>(std::max<std::uint64_t>(1, figure.ticksMeasured));
    }
    return figure;
}

KillFigure measureIdleKill(std::size_t kills) {
    // The longest delay that the device takes: ours a million ms, Wine's 65535.
    TIMECAPS caps{};
    const UINT farOff =
        timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR ? caps.wPeriodMax : 60'000;
    std::vector<Nanoseconds> took;
    took.reserve(kills);
    for (std::size_t i = 0; i < kills; ++i) {
        const UINT id = timeSetEvent(farOff, 0, &ignoreTick, 0, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        // An event that could not be set is left out, so the reported number of kills can be lower
        // than the number asked for.
        if (id == 0) continue;
        const Nanoseconds start = monotonicNow();
        timeKillEvent(id);
        took.push_back(monotonicNow() - start);
    }
    // The last element is the worst time only once the list is sorted.
    std::sort(took.begin(), took.end());
    KillFigure figure;
    figure.kills = took.size();
    if (!took.empty()) {
        figure.medianUs = static_cast<double>(percentile(took, 0.5)) / 1000.0;
        figure.p99Us = static_cast<double>(percentile(took, 0.99)) / 1000.0;
        figure.worstUs = static_cast<double>(took.back()) / 1000.0;
    }
    return figure;
}

}  // namespace bench
