// mmtimer-bench: how well our timers keep time, next to the kernel's limit and a peer,
// in the manner of a kernel latency tester. See usage() for the options.
#include "Catalogue.h"
#include "Options.h"
#include "Platform.h"
#include "Report.h"

#include <mmsystem.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

using namespace bench;

namespace {

void CALLBACK noteWarmedUp(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<std::atomic<bool>*>(user)->store(true);
}

// Starts the service's thread before anything is measured, so that no kind pays for it
// (where the thread outlives its events: ours does, Wine's does not). It polls: without
// a futex (mingw), GCC 12's std::atomic wait can miss a notify that comes between its
// check and its sleep, and then sleeps for ever.
void warmUpService() {
    static std::atomic<bool> ticked{false};
    const UINT id =
        timeSetEvent(1, 0, &noteWarmedUp, reinterpret_cast<DWORD_PTR>(&ticked), TIME_ONESHOT);
    const Nanoseconds deadline = monotonicNow() + 1'000'000'000;
    while (id != 0 && !ticked.load() && monotonicNow() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

KindResult runKind(const Kind& kind, const Schedule& schedule) {
    const Nanoseconds delay = Nanoseconds{schedule.delayMs} * 1'000'000;
    KindResult result{&kind, {}, std::make_unique<TickRecorder>(schedule.ticks, delay), {}};
    result.failure = kind.run(schedule, *result.recorder);
    result.figures = figuresOf(*result.recorder);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> parsed = parseOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "mmtimer-bench: " << error << '\n' << usage();
        return 2;
    }
    const Options& options = *parsed;
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    const Schedule& schedule = options.schedule;
    // First, so that every thread of the run (the service's too) stays there.
    if (options.cpu >= 0) {
        if (const std::string failed = runOnlyOnCpu(options.cpu); !failed.empty()) {
            std::cerr << "mmtimer-bench: --cpu: " << failed << '\n';
            return 2;
        }
    }
    std::cout << "# mmtimer-bench\n\ndelay " << schedule.delayMs << " ms, resolution " << schedule.resolutionMs
              << " ms, " << schedule.ticks << " ticks per timer, " << std::thread::hardware_concurrency() << " CPUs"
              << (options.cpu >= 0 ? ", the process on CPU " + std::to_string(options.cpu) + " alone" : "")
              << "\n" << schedulingOfProcess() << "\n\n";
    warmUpService();

    int status = 0;
    std::vector<KindResult> results;
    for (const Kind& kind : kinds()) {
        if (!options.wants(kind.name)) continue;
        std::cerr << "running " << kind.name << "...\n";
        results.push_back(runKind(kind, schedule));
        if (!results.back().failure.empty()) status = 1;
    }
    if (!results.empty()) {
        std::cout << "## Ticks\n\n";
        printTimingTable(std::cout, results);
        std::cout << '\n';
    }
    for (const Section& section : sections()) {
        if (!options.wants(section.name) || (section.byNameOnly && !options.only.contains(section.name))) continue;
        std::cerr << "running " << section.name << "...\n";
        section.run(schedule);
    }

    if (!options.csvPath.empty()) {
        if (const std::string failed = writeCsv(options.csvPath, results); !failed.empty()) {
            std::cerr << "mmtimer-bench: --csv: " << failed << '\n';
            status = 1;
        }
    }
    return status;
}
