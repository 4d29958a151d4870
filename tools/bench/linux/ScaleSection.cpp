// The scale section: what a tick costs, and whether every tick comes, with the number of
// live events, all of one delay (1 ms, then 10 ms), set one after another as a program
// would, at resolution 1 as TMMTimer starts them; beside the service, on the same
// schedules, its peers (ScalePeers.h), each measured over a window of its run in the
// same way (ScaleRun.h).
#include "Report.h"
#include "Sections.h"
#include "linux/ScalePeers.h"
#include "linux/ScaleRun.h"

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr std::size_t kEventCounts[] = {1, 10, 100, 1'000, 10'000};
constexpr UINT kDelaysMs[] = {1, 10};
constexpr UINT kResolutionMs = 1;  // as TMMTimer starts its event

void CALLBACK onTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    ScaleRun::tick(*reinterpret_cast<ScaleEvent*>(user));
}

ScaleFigure measureService(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"service", events, delayMs};
    ScaleRun run(events, delayMs, window);
    std::vector<UINT> ids;
    ids.reserve(events);
    const Nanoseconds setStart = monotonicNow();
    for (ScaleEvent& event : run.events()) {
        // The schedule starts when the call does.
        event.start = monotonicNow();
        ids.push_back(timeSetEvent(delayMs, kResolutionMs, &onTick, reinterpret_cast<DWORD_PTR>(&event),
                                   TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    }
    figure.setAllMs = msSince(setStart);
    const bool allSet = std::find(ids.begin(), ids.end(), 0u) == ids.end();
    measureThenKill(figure, run, allSet, [&] {
        for (const UINT id : ids) {
            if (id != 0) timeKillEvent(id);
        }
    });
    return figure;
}

// In the table's order; the heap first: the others' figures are read against it.
constexpr ScaleMeasure* kKinds[] = {
    &measureBareHeap, &measureService, &measureThreadPerEvent, &measureEpoll,
#if MMTIMER_BENCH_ASIO
    &measureAsio,
#endif
};

}  // namespace

void runScale(const Schedule& schedule) {
    // --ticks sets the window, in milliseconds: 2 s at most.
    const Nanoseconds window = static_cast<Nanoseconds>(std::clamp<std::size_t>(schedule.ticks, 100, 2000)) * 1'000'000;
    std::vector<ScaleFigure> figures;
    for (const UINT delayMs : kDelaysMs) {
        for (const std::size_t events : kEventCounts) {
            for (ScaleMeasure* measure : kKinds) figures.push_back(measure(events, delayMs, window));
        }
    }

    std::cout << "## Scale: events alive on the service\n\n"
              << "| events | delay ms | kind | set all ms | kill all ms | CPU us/tick | x heap | ticks due | "
                 "delivered % | lost | median us | p99 us | max us |\n"
                 "|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    const ScaleFigure* heap = nullptr;
    for (const ScaleFigure& figure : figures) {
        if (std::string(figure.kind) == "bare heap") heap = &figure;
        std::cout << "| " << figure.events << " | " << figure.delayMs << " | " << figure.kind << " | ";
        if (!figure.ran) {
            std::cout << "n/a | n/a | n/a | n/a | n/a | n/a | n/a | n/a | n/a | n/a |\n";
            continue;
        }
        const double toHeap = heap && heap->ran ? figure.cpuUsPerTick / heap->cpuUsPerTick : std::nan("");
        const double deliveredPercent =
            figure.due > 0 ? 100.0 * static_cast<double>(figure.delivered) / static_cast<double>(figure.due) : std::nan("");
        const std::int64_t lost = std::max<std::int64_t>(
            0, static_cast<std::int64_t>(figure.due) - static_cast<std::int64_t>(figure.delivered));
        std::cout << fixed(figure.setAllMs, 3) << " | " << fixed(figure.killAllMs, 3) << " | "
                  << fixed(figure.cpuUsPerTick, 3) << (figure.processCpu ? " (process)" : "") << " | "
                  << fixed(toHeap, 2) << " | " << figure.due << " | ";
        if (figure.outOfDueOrder) {
            std::cout << "n/a | n/a";
        } else {
            std::cout << fixed(deliveredPercent, 1) << " | " << lost;
        }
        std::cout << " | " << fixed(figure.medianUs, 1) << " | " << fixed(figure.p99Us, 1) << " | "
                  << fixed(figure.maxUs, 1) << " |\n";
    }
    std::cout << "\nA window of " << window / 1'000'000 << " ms of each run, after its events have ticked for "
              << kSettles / 1'000'000 << " ms. The service at resolution " << kResolutionMs
              << " ms; x heap: CPU per tick over the bare heap's for as many events. Lost: ticks due in the "
                 "window (between the due times of two ticks of one event) less those delivered in it. Lateness of the ticks of "
              << kSampledEvents << " events (all, where fewer). A thread per event beyond "
              << kMostPeerWakeUpsPerSecond << " wake-ups a second: n/a.\n";
    for (const ScaleFigure& figure : figures) {
        const auto row = [&] { return std::string(figure.kind) + ", " + std::to_string(figure.events) + " events of " +
                                      std::to_string(figure.delayMs) + " ms: "; };
        if (!figure.whyNot.empty()) std::cout << "\n" << row() << "n/a, " << figure.whyNot << ".";
        if (figure.outOfDueOrder)
            std::cout << "\n" << row() << figure.delivered << " ticks delivered in the window, more than the "
                      << figure.due << " due between its ends' due times: they did not come in order of due time, "
                         "so delivered % and lost are n/a.";
    }
#if !MMTIMER_BENCH_ASIO
    std::cout << "\nasio: left out, this build found no asio.hpp (Debian's libasio-dev).";
#endif
    std::cout << "\n\n";
}

}  // namespace bench
