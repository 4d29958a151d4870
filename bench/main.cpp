// mmtimer-bench: how well our timers keep time, next to the kernel's limit and a peer,
// in the manner of a kernel latency tester. See usage() for the options.
#include "AllocationCounter.h"
#include "BusyLoad.h"
#include "Kinds.h"
#include "Options.h"
#include "Report.h"
#include "Sections.h"

#include <mmsystem.h>
#include <platform/TimerServiceState.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

using namespace bench;

namespace {

// Lists each period with its count when that is above one: {1: 2, 5: 1} becomes "1 ms x2, 5 ms".
std::string describePeriods(const std::map<UINT, unsigned>& periods) {
    if (periods.empty()) return "none";
    std::string text;
    for (const auto& [period, count] : periods) {
        if (!text.empty()) text += ", ";
        text += std::to_string(period) + " ms";
        if (count > 1) text += " x" + std::to_string(count);
    }
    return text;
}

// Finds out by trying: a short-lived thread asks for the lowest SCHED_FIFO priority for itself, so
// the calling thread keeps its own scheduling. The join makes the captured result ready to read.
bool realTimeClassPermitted() {
    bool permitted = false;
    std::thread probe([&] {
        const sched_param param{sched_get_priority_min(SCHED_FIFO)};
        permitted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    });
    probe.join();
    return permitted;
}

void printHeader(std::ostream& out, const Options& options) {
    out << "# mmtimer-bench\n\n"
        << "delay " << options.delayMs << " ms, resolution " << options.resolutionMs << " ms, "
        << options.ticks << " ticks per timer, " << options.load << " busy threads, "
        << std::thread::hardware_concurrency() << " CPUs\n";
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR) {
        out << "timer device: periods " << caps.wPeriodMin << ".." << caps.wPeriodMax << " ms";
    } else {
        out << "timer device: timeGetDevCaps failed";
    }
    // The same figure is printed again at the end of the run, so a period that was begun and not
    // ended shows up as a difference between the two lines.
    out << "; periods begun: " << describePeriods(platform::timerBegunPeriods()) << '\n';
    timespec resolution{};
    clock_getres(CLOCK_MONOTONIC, &resolution);
    out << "monotonic clock resolution " << toNanoseconds(resolution) << " ns; "
        << "real-time scheduling class " << (realTimeClassPermitted() ? "permitted" : "not permitted")
        << '\n';
    out << "heap allocations counted: "
        << (allocations::countsMalloc() ? "malloc and operator new" : "operator new (a sanitizer owns malloc)")
        << (allocations::selfCheck() ? "" : "; THE COUNTER FAILED ITS SELF-CHECK, allocs/tick is not to be believed")
        << "\n\n";
}

// Starts the service's thread before anything is measured, so that no kind pays for it.
void warmUpService() {
    // The callback has to be a plain function pointer, so the lambda cannot capture; a static flag
    // is reachable without that.
    static std::atomic<bool> ticked{false};
    const UINT id = timeSetEvent(1, 0, [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
        ticked.store(true);
        ticked.notify_all();
    }, 0, TIME_ONESHOT);
    // With no event set, no tick would come and the wait would not end, hence the test. If the
    // tick came first, the flag is already true and wait returns at once.
    if (id != 0) ticked.wait(false);
}

}  // namespace

// Runs the chosen kinds one after another, then the sections, and writes the optional files last.
// The report goes to standard output and progress and errors to standard error, so the report can
// be redirected on its own. The exit status is 2 for a bad command line, 1 when a kind or an
// output file failed, and otherwise 0.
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
    const Schedule schedule{options.delayMs, options.resolutionMs, options.ticks};
    int status = 0;

    printHeader(std::cout, options);
    std::optional<BusyLoad> load;
    // The busy threads start before the warm-up and stay until the sections are done, so kinds and
    // sections are measured under the same load.
    if (options.load > 0) load.emplace(options.load);
    warmUpService();

    std::vector<KindResult> results;
    for (const Kind& kind : kinds()) {
        if (!options.wants(kind.name)) continue;
        std::cerr << "running " << kind.name << "...\n";
        KindResult result;
        // The pointer stays valid because the table of kinds is a static array.
        result.kind = &kind;
        // Each kind gets a fresh recorder, which its result keeps, since the CSV file and the plot
        // need the single ticks after all kinds have run. The delay is widened to 64 bits before
        // it becomes nanoseconds.
        result.recorder = std::make_unique<TickRecorder>(
            schedule.ticks, Nanoseconds{schedule.delayMs} * 1'000'000);
        result.failure = kind.run(schedule, *result.recorder);
        result.figures = figuresOf(*result.recorder);
        // A failure marks the exit status but does not end the run; the remaining kinds still get
        // their turn.
        if (!result.failure.empty()) status = 1;
        results.push_back(std::move(result));
    }
    // With only sections chosen there are no results, and the heading and table are left out.
    if (!results.empty()) {
        std::cout << "## Ticks\n\n";
        printTimingTable(std::cout, results, schedule);
        std::cout << '\n';
        for (const KindResult& result : results) {
            std::cout << "- " << result.kind->name << ": " << result.kind->what << '\n';
        }
        std::cout << '\n';
    }

    for (const Section& section : sections()) {
        if (!options.wants(section.name)) continue;
        std::cerr << "running " << section.name << "...\n";
        section.run(schedule, std::cout);
    }
    // Measuring is over here, so the busy threads need not slow down the writing of the files.
    load.reset();

    std::cout << "At the end: periods begun " << describePeriods(platform::timerBegunPeriods())
              << ", events alive " << platform::timerLiveEventCount() << "\n";

    // An error in the CSV file is reported and remembered in the status, and the plot is still
    // attempted.
    if (!options.csvPath.empty()) {
        if (const std::string failed = writeCsv(options.csvPath, results); !failed.empty()) {
            std::cerr << "mmtimer-bench: --csv: " << failed << '\n';
            status = 1;
        }
    }
    if (!options.plotPath.empty()) {
        if (const std::string failed = drawPlot(options.plotPath, results, schedule); !failed.empty()) {
            std::cerr << "mmtimer-bench: --plot: " << failed << '\n';
            status = 1;
        }
    }
    return status;
}
