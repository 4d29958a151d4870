// The resolution section (Linux): what the resolution given to timeSetEvent buys and what
// it costs, for one event and for ten a phase apart, next to the kernel's limit for as
// many schedules in the same round; and 250 events at resolution 0, more than the clock-wait
// budget pays for, whose cost and largest gap between two ticks of an event show that they
// share wake-ups beyond it rather than run into the kernel's real-time throttling; then
// two attacks on the service, a preempted caller and an overrunning callback
// (StallCases.cpp).
//
// Its method, for vCPUs whose speed differs by up to 2x from one moment to the next: the
// kinds run one after another in a fixed order, round by round, so that each round holds
// every kind under about the same conditions; a kind's ratio to the kernel is taken
// within each round, and the report gives the median of those ratios over the rounds,
// and the median of each figure. Pin the process to one CPU with --cpu to take the
// choice of CPU out as well.
//
// It runs its own kinds rather than runKind's: a run here holds one or ten events, and
// its CPU time and wake-ups are the ticking thread's over all of them.
#include "DeadlineTicks.h"
#include "Report.h"
#include "Sections.h"
#include "Statistics.h"
#include "TickRecorder.h"
#include "linux/StallCases.h"

#include <mmsystem.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bench {

namespace {

// The table's rows, in the order that each round runs them: the kernel's limit (no
// resolution) and the service at each resolution, for one event and for ten, then the
// service alone for 250. A kind's ratios are to the kernel's row for as many events.
struct RowKind {
    std::size_t events;
    std::optional<UINT> resolution;
};
constexpr RowKind kRows[] = {
    {1, std::nullopt}, {1, 0}, {1, 1}, {1, 5}, {10, std::nullopt}, {10, 0}, {10, 1}, {10, 5}, {250, 0},
};

// What the ticking thread has spent by now, read on it: its CPU time, and its voluntary
// context switches, one for every time it went to sleep, so its wake-ups.
struct ThreadMark {
    Nanoseconds at = 0;
    Nanoseconds cpu = 0;
    long wakeUps = 0;
};

ThreadMark markHere() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {monotonicNow(), threadCpuNow(), usage.ru_nvcsw};
}

// One kind's run in one round: a recorder for each event's ticks, and marks of the
// ticking thread at the first tick of all and at the tick that gave the last event its
// last one wanted. One thread delivers every event's ticks (the service's, or the
// kernel's ticker), so the counts here are that thread's alone.
class Run {
public:
    Run(std::size_t events, Nanoseconds delay, std::size_t ticksPerEvent) {
        for (std::size_t event = 0; event < events; ++event) {
            owned_.push_back(std::make_unique<TickRecorder>(ticksPerEvent, delay));
            recorders_.push_back(owned_.back().get());
            slots_.push_back({this, event});
        }
    }

    std::size_t events() const { return recorders_.size(); }
    TickRecorder& recorder(std::size_t event) { return *recorders_[event]; }
    std::span<TickRecorder* const> recorders() const { return recorders_; }
    DWORD_PTR user(std::size_t event) { return reinterpret_cast<DWORD_PTR>(&slots_[event]); }

    // On the ticking thread.
    void tick(std::size_t event) noexcept {
        TickRecorder& recorder = *recorders_[event];
        recorder.record();
        if (!ticked_) {
            ticked_ = true;
            first_ = markHere();
        }
        if (recorder.delivered() == recorder.wanted() && ++eventsDone_ == recorders_.size()) last_ = markHere();
    }

    static void CALLBACK onTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        const Slot& slot = *reinterpret_cast<const Slot*>(user);
        slot.run->tick(slot.event);
    }

    // Each event's recorder, until its last wanted tick or the deadline, then settled.
    void waitAndSettle() {
        for (TickRecorder* recorder : recorders_) recorder->waitUntilDone();
        for (TickRecorder* recorder : recorders_) recorder->settle();
    }

    // Read once the timer has stopped. Every event must have had its ticks: one that
    // fell short while the others ticked on leaves the run incomplete.
    bool complete() const {
        return std::all_of(recorders_.begin(), recorders_.end(),
                           [](const TickRecorder* recorder) { return recorder->completed(); });
    }
    const ThreadMark& first() const { return first_; }
    const ThreadMark& last() const { return last_; }

private:
    struct Slot {
        Run* run;
        std::size_t event;
    };
    std::vector<std::unique_ptr<TickRecorder>> owned_;
    std::vector<TickRecorder*> recorders_;
    std::vector<Slot> slots_;
    bool ticked_ = false;
    std::size_t eventsDone_ = 0;  // events that have had their last tick wanted
    ThreadMark first_, last_;
};

// The service: the events set a tenth of the delay apart (for one event, at once).
std::string runServiceEvents(Run& run, const Schedule& schedule, UINT resolution) {
    const Nanoseconds delay = Nanoseconds{schedule.delayMs} * 1'000'000;
    const Nanoseconds first = monotonicNow();
    std::vector<UINT> ids;
    for (std::size_t event = 0; event < run.events(); ++event) {
        const auto phase = static_cast<Nanoseconds>(event) * delay / static_cast<Nanoseconds>(run.events());
        while (monotonicNow() < first + phase) {
        }
        run.recorder(event).setStart(monotonicNow());
        const UINT id = timeSetEvent(schedule.delayMs, resolution, &Run::onTick, run.user(event),
                                     TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        if (id == 0) {
            for (const UINT set : ids) timeKillEvent(set);
            return "timeSetEvent refused the schedule";
        }
        ids.push_back(id);
    }
    run.waitAndSettle();
    for (const UINT id : ids) timeKillEvent(id);
    return {};
}

// The limit: one thread in clock_nanosleep until each due time of every schedule in turn.
std::string runKernelEvents(Run& run, const Schedule& schedule) {
    tickOnDeadlines(schedule, run.recorders(), [&](std::size_t event) { run.tick(event); });
    return {};
}

// What one run gave, over all its events.
struct RunFigures {
    bool ran = false;  // a failed or stalled run counts in no median
    double medianUs = 0, p99Us = 0;
    double cpuPercent = 0;  // of one core, ticking thread
    double wakeUpsPerSecond = 0;
    double early = 0, lost = 0;
    double driftUs = 0;  // by medians, averaged over the events
    double largestGapUs = 0;  // between two ticks of one event, over all of them
};

RunFigures figuresOfRun(Run& run) {
    RunFigures figures;
    if (!run.complete()) return figures;
    std::vector<Nanoseconds> lateness;
    for (std::size_t event = 0; event < run.events(); ++event) {
        const TickRecorder& recorder = run.recorder(event);
        const Figures each = figuresOf(recorder);
        figures.early += static_cast<double>(each.early);
        figures.lost += static_cast<double>(each.lost);
        figures.driftUs += each.driftOfMediansUs / static_cast<double>(run.events());
        figures.largestGapUs = std::max(figures.largestGapUs, each.largestGapUs);
        // The run is complete: lateness() holds every tick; sorted once, with the others.
        lateness.insert(lateness.end(), recorder.lateness().begin(), recorder.lateness().end());
    }
    std::sort(lateness.begin(), lateness.end());
    figures.medianUs = static_cast<double>(percentile(lateness, 0.5)) / 1000.0;
    figures.p99Us = static_cast<double>(percentile(lateness, 0.99)) / 1000.0;
    const auto window = static_cast<double>(run.last().at - run.first().at);
    if (window > 0) {
        figures.cpuPercent = 100.0 * static_cast<double>(run.last().cpu - run.first().cpu) / window;
        figures.wakeUpsPerSecond = 1e9 * static_cast<double>(run.last().wakeUps - run.first().wakeUps) / window;
    }
    figures.ran = true;
    return figures;
}

// A row of the table with each round's figures.
struct Row {
    RowKind kind;
    std::vector<RunFigures> rounds;
    std::vector<std::string> failures;
    const Row* kernel = nullptr;  // the kernel's row for as many events, if any

    std::string name() const {
        return kind.resolution ? "service, resolution " + std::to_string(*kind.resolution) : std::string("kernel");
    }
};

using Field = double RunFigures::*;

double median(std::vector<double> values) {
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianOf(const Row& row, Field field) {
    std::vector<double> values;
    for (const RunFigures& round : row.rounds) {
        if (round.ran) values.push_back(round.*field);
    }
    return median(values);
}

// The median over the rounds of the row's figure divided by the kernel's of that round.
double medianRatio(const Row& row, Field field) {
    std::vector<double> ratios;
    for (std::size_t round = 0; row.kernel != nullptr && round < row.rounds.size(); ++round) {
        const RunFigures& ours = row.rounds[round];
        const RunFigures& limit = row.kernel->rounds[round];
        if (ours.ran && limit.ran && limit.*field > 0) ratios.push_back(ours.*field / limit.*field);
    }
    return median(ratios);
}

double largestOf(const Row& row, Field field) {
    double largest = std::nan("");
    for (const RunFigures& round : row.rounds) {
        if (round.ran) largest = std::isnan(largest) ? round.*field : std::max(largest, round.*field);
    }
    return largest;
}

double totalOf(const Row& row, Field field) {
    double total = 0;
    for (const RunFigures& round : row.rounds) total += round.ran ? round.*field : 0;
    return total;
}

}  // namespace

void runResolution(const Schedule& schedule) {
    const Nanoseconds delay = Nanoseconds{schedule.delayMs} * 1'000'000;
    std::vector<Row> rows;
    for (const RowKind& kind : kRows) rows.push_back({kind, {}, {}});
    for (Row& row : rows) {
        for (const Row& each : rows) {
            if (each.kind.events == row.kind.events && !each.kind.resolution) row.kernel = &each;
        }
    }
    for (unsigned round = 0; round < schedule.rounds; ++round) {
        std::cerr << "resolution: round " << round + 1 << " of " << schedule.rounds << "...\n";
        for (Row& row : rows) {
            Run run(row.kind.events, delay, schedule.ticks);
            const std::string failure = row.kind.resolution ? runServiceEvents(run, schedule, *row.kind.resolution)
                                                            : runKernelEvents(run, schedule);
            if (!failure.empty()) row.failures.push_back(failure);
            row.rounds.push_back(figuresOfRun(run));
        }
    }

    std::ostream& out = std::cout;
    out << "## Resolution\n\n"
        << schedule.rounds << " rounds of " << schedule.ticks << " ticks per event at delay " << schedule.delayMs
        << " ms\n\n"
        << "| events | kind | median us | p99 us | CPU % of a core | wake-ups/s | early | lost | drift us | "
           "largest gap us | median x | p99 x | CPU x |\n"
        << "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const Row& row : rows) {
        out << "| " << row.kind.events << " | " << row.name() << " | "
            << fixed(medianOf(row, &RunFigures::medianUs), 1) << " | " << fixed(medianOf(row, &RunFigures::p99Us), 1) << " | "
            << fixed(medianOf(row, &RunFigures::cpuPercent), 2) << " | "
            << fixed(medianOf(row, &RunFigures::wakeUpsPerSecond), 0) << " | "
            << fixed(totalOf(row, &RunFigures::early), 0) << " | " << fixed(totalOf(row, &RunFigures::lost), 0)
            << " | " << fixed(medianOf(row, &RunFigures::driftUs), 2) << " | "
            << fixed(largestOf(row, &RunFigures::largestGapUs), 0) << " | "
            << fixed(medianRatio(row, &RunFigures::medianUs), 2) << " | "
            << fixed(medianRatio(row, &RunFigures::p99Us), 2) << " | "
            << fixed(medianRatio(row, &RunFigures::cpuPercent), 2) << " |\n";
    }
    out << "\nLargest gap: the largest time between two ticks of one event in any round.\n\n";
    for (const Row& row : rows) {
        if (!row.failures.empty()) {
            out << "- " << row.kind.events << " x " << row.name() << " failed in " << row.failures.size()
                << " rounds: " << row.failures.front() << "\n\n";
        }
    }
    std::cerr << "resolution: the stall cases...\n";
    runStallCases(schedule);
}

}  // namespace bench
