// The scale section: how the timer service fares with the number of live events. A
// probe at delay 1 ms among events - 1 background events that tick at delays spread over
// 100..199 ms (so that their ticks spread out rather than come in bursts); the probe's
// ticks 1..window, after the background has settled, are measured.
#include "Report.h"
#include "Sections.h"
#include "Statistics.h"
#include "TickRecorder.h"

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace bench {

namespace {

constexpr UINT kProbeDelayMs = 1;
constexpr UINT kBackgroundDelayMs = 100;     // the shortest; they spread over 100 ms more
constexpr auto kBackgroundSettles = std::chrono::milliseconds(300);  // past their first ticks

struct ScaleFigure {
    std::size_t events = 0;
    double setAllMs = 0;   // setting every event, one after another
    double killAllMs = 0;  // killing every event, one after another
    std::uint64_t ticksMeasured = 0;       // probe and background ticks in the window
    std::optional<double> cpuUsPerTick;    // service thread, over every tick in the window
    double probeMedianUs = 0, probeP99Us = 0;  // lateness of the probe
};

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

void CALLBACK probeTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto& run = *reinterpret_cast<ScaleRun*>(user);
    const std::size_t before = run.probe.recorded();
    if (before >= run.probe.wanted()) return;
    const std::uint64_t background = run.backgroundTicks.load(std::memory_order_relaxed);
    run.probe.record();
    // Snapshot alongside the recorder's CPU readings at the window's first and last tick.
    if (before == 0) run.backgroundAtFirst = background;
    if (before + 1 == run.probe.wanted()) run.backgroundAtLast = background;
}

double msSince(Nanoseconds start) { return static_cast<double>(monotonicNow() - start) / 1e6; }

ScaleFigure measureScale(std::size_t events, std::size_t windowTicks) {
    ScaleFigure figure;
    figure.events = events;
    auto run = std::make_unique<ScaleRun>(windowTicks);
    const auto user = reinterpret_cast<DWORD_PTR>(run.get());

    std::vector<UINT> ids;
    ids.reserve(events);
    const Nanoseconds setStart = monotonicNow();
    for (std::size_t i = 1; i < events; ++i) {
        const UINT delay = kBackgroundDelayMs + static_cast<UINT>(i % kBackgroundDelayMs);
        ids.push_back(timeSetEvent(delay, 0, &backgroundTick, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    }
    figure.setAllMs = msSince(setStart);
    if (events > 1) std::this_thread::sleep_for(kBackgroundSettles);

    const Nanoseconds probeStart = monotonicNow();
    run->probe.setStart(probeStart);
    ids.push_back(timeSetEvent(kProbeDelayMs, 0, &probeTick, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    figure.setAllMs += msSince(probeStart);
    run->probe.setStartCallTook(monotonicNow() - probeStart);

    run->probe.waitUntilDone();

    const Nanoseconds killStart = monotonicNow();
    for (const UINT id : ids) {
        if (id != 0) timeKillEvent(id);
    }
    figure.killAllMs = msSince(killStart);

    const Figures probe = figuresOf(run->probe);
    figure.probeMedianUs = probe.medianUs;
    figure.probeP99Us = probe.p99Us;
    if (const auto cpu = run->probe.cpu()) {
        figure.ticksMeasured =
            (run->probe.wanted() - 1) + (run->backgroundAtLast - run->backgroundAtFirst);
        figure.cpuUsPerTick = static_cast<double>(*cpu) / 1000.0 /
                              static_cast<double>(std::max<std::uint64_t>(1, figure.ticksMeasured));
    }
    return figure;
}

}  // namespace

void runScale(const Schedule& schedule) {
    const std::size_t window = std::min<std::size_t>(schedule.ticks, 2000);
    std::vector<ScaleFigure> figures;
    for (const std::size_t events : {1, 100, 10'000}) figures.push_back(measureScale(events, window));

    std::ostream& out = std::cout;
    out << "## Scale: events alive on the service\n\n"
        << "| events | set all ms | kill all ms | ticks measured | CPU us/tick | "
           "probe median us | probe p99 us |\n|---:|---:|---:|---:|---:|---:|---:|\n";
    const std::optional<double> single = figures.front().cpuUsPerTick;
    for (const ScaleFigure& figure : figures) {
        out << "| " << figure.events << " | " << fixed(figure.setAllMs, 3) << " | "
            << fixed(figure.killAllMs, 3) << " | " << figure.ticksMeasured << " | ";
        if (figure.cpuUsPerTick && single && *single > 0) {
            out << fixed(*figure.cpuUsPerTick, 2) << " (" << fixed(*figure.cpuUsPerTick / *single, 2)
                << "x)";
        } else {
            out << (figure.cpuUsPerTick ? fixed(*figure.cpuUsPerTick, 2) : std::string("n/a"));
        }
        out << " | " << fixed(figure.probeMedianUs, 1) << " | " << fixed(figure.probeP99Us, 1)
            << " |\n";
    }
    out << "\nA probe at delay 1 ms among the others, which tick at delays of 100..199 ms;"
           "\nCPU is the service thread's over the probe's "
        << window << " ticks, per tick delivered (x: to 1 event).\n\n";
}

}  // namespace bench
