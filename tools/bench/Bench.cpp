/*
 * Runs the benchmark from command line to exit status. The options are read first and the process
 * is pinned if asked, then the wanted kinds run one after another, each into its own recorder.
 * Their results are kept until the end, because the timing table and the CSV both need the whole
 * list. The report goes to standard output, progress and errors to standard error.
 */
#include "Bench.h"

#include "Catalogue.h"
#include "Options.h"
#include "Platform.h"
#include "Report.h"

#include <iostream>
#include <optional>
#include <thread>

namespace bench {

namespace {

KindResult runKind(const Kind& kind, const Schedule& schedule) {
    // Widened to 64 bits before multiplying: 5,000 ms is 5,000,000,000 ns, more than a 32-bit UINT
    // holds.
    const Nanoseconds delay = Nanoseconds{schedule.delayMs} * 1'000'000;
    KindResult result{&kind, {}, std::make_unique<TickRecorder>(schedule.ticks, delay), {}};
    result.failure = kind.run(schedule, *result.recorder);
    // Figures are taken even after a failure, so the caller must look at failure to tell whether
    // the timer ran.
    result.figures = figuresOf(*result.recorder);
    return result;
}

}  // namespace

int run(int argc, char** argv) {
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
    // No event is set before the first kind's: it meets the service as a program's first
    // event does, in a fresh process.

    int status = 0;
    std::vector<KindResult> results;
    for (const Kind& kind : kinds()) {
        if (!options.wants(kind.name)) continue;
        std::cerr << "running " << kind.name << "...\n";
        results.push_back(runKind(kind, schedule));
        // A kind that fails keeps its place in the results and the remaining kinds still run; only
        // the exit status remembers it.
        if (!results.back().failure.empty()) status = 1;
    }
    if (!results.empty()) {
        std::cout << "## Ticks\n\n";
        printTimingTable(std::cout, results);
        std::cout << '\n';
    }
    for (const Section& section : sections()) {
        // With no names given wants() accepts everything, so a byNameOnly section needs the second
        // test to stay out of a default run.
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

}  // namespace bench
