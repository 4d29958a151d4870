// Two attacks on the service's promises, which the resolution section runs after its
// rounds (StallCases.h):
//
// - Priority inversion: every thread of the process on one CPU, with four CPU hogs and
//   two threads that set and kill events all the while, all in the normal class. A
//   resolution-0 event of 1 ms on the service, then the kernel's limit (a real-time
//   thread in clock_nanosleep) under the same load. A caller preempted while it holds what
//   the service needs would hold the service for as long as the hogs keep it off the CPU.
// - An overrunning callback: an event of 2 ms whose callback spins 5 ms, beside one of
//   1 ms, both at resolution 1 as TMMTimer starts them. The overrunning event can have at
//   most one tick in 5 ms; the other should keep its own.
#include "linux/StallCases.h"

#include "Report.h"
#include "Statistics.h"
#include "TickRecorder.h"
#include "linux/DeadlineTicks.h"

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

#include <dirent.h>
#include <sched.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

namespace {

constexpr int kHogs = 4;
constexpr int kChurners = 2;

void CALLBACK ignoreTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

void CALLBACK recordTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<TickRecorder*>(user)->record();
}

// Every thread of the process on one CPU while it lives, the service's among them, and
// back where each was after.
class ProcessOnOneCpu {
public:
    explicit ProcessOnOneCpu(int cpu) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (DIR* const tasks = opendir("/proc/self/task")) {
            while (const dirent* const task = readdir(tasks)) {
                const pid_t tid = static_cast<pid_t>(std::atoi(task->d_name));
                cpu_set_t was;
                if (tid <= 0 || sched_getaffinity(tid, sizeof was, &was) != 0) continue;
                if (sched_setaffinity(tid, sizeof one, &one) == 0) saved_.emplace_back(tid, was);
            }
            closedir(tasks);
        }
    }
    ~ProcessOnOneCpu() {
        for (auto& [tid, was] : saved_) sched_setaffinity(tid, sizeof was, &was);
    }
    ProcessOnOneCpu(const ProcessOnOneCpu&) = delete;
    ProcessOnOneCpu& operator=(const ProcessOnOneCpu&) = delete;

private:
    std::vector<std::pair<pid_t, cpu_set_t>> saved_;
};

// The hogs and the churners, started on the calling thread's CPU, and stopped again.
class Load {
public:
    Load() {
        for (int i = 0; i < kHogs; ++i) {
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
        }
        for (int i = 0; i < kChurners; ++i) {
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                    const UINT id = timeSetEvent(1000, 1, &ignoreTick, 0, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
                    if (id != 0) timeKillEvent(id);
                    churns_.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
    }
    ~Load() {
        stop_.store(true);
        for (std::thread& thread : threads_) thread.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    unsigned long churns() const { return churns_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long> churns_{0};
    std::vector<std::thread> threads_;
};

struct CaseRow {
    std::string kind;
    Figures figures;
    std::string failure;
};

void printRows(const std::vector<CaseRow>& rows) {
    std::cout << "| kind | ticks | lost | median us | p99 us | max us | largest gap us | p99 x |\n"
                 "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    const double kernelP99 = rows.empty() ? 0 : rows.front().figures.p99Us;
    for (const CaseRow& row : rows) {
        std::cout << "| " << row.kind << " | ";
        if (!row.failure.empty()) {
            std::cout << "did not run: " << row.failure << " |\n";
            continue;
        }
        const Figures& f = row.figures;
        std::cout << f.ticks << " | " << f.lost << " | " << fixed(f.medianUs, 1) << " | " << fixed(f.p99Us, 1)
                  << " | " << fixed(f.maxUs, 1) << " | " << fixed(f.largestGapUs, 0) << " | "
                  << fixed(kernelP99 > 0 ? f.p99Us / kernelP99 : std::nan(""), 2) << " |\n";
    }
}

// Counts an event's ticks and hands those after the first kSkipped to a recorder, whose
// schedule starts that many ticks late: the ticks before the load has settled are not
// measured.
struct GatedRecorder {
    static constexpr std::size_t kSkipped = 100;
    TickRecorder* recorder;
    std::atomic<std::size_t> ticks{0};

    static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        auto& self = *reinterpret_cast<GatedRecorder*>(user);
        const std::size_t k = self.ticks.load(std::memory_order_relaxed) + 1;
        self.ticks.store(k, std::memory_order_relaxed);
        if (k > kSkipped) self.recorder->record();
    }
};

void runInversion(std::size_t ticks) {
    // The CPU this thread is on, where the whole process then stays.
    const int cpu = std::max(0, sched_getcpu());
    std::vector<CaseRow> rows;
    unsigned long churns = 0;
    {
        // The service's thread exists before the process is pinned: it is pinned too.
        const UINT warm = timeSetEvent(1000, 1, &ignoreTick, 0, TIME_ONESHOT);
        const ProcessOnOneCpu pinned(cpu);
        const Nanoseconds delay = 1'000'000;
        {
            const Load load;
            TickRecorder recorder(ticks, delay);
            TickRecorder* const recorders[] = {&recorder};
            tickOnDeadlines(Schedule{1, 0, ticks, 1}, recorders, [&](std::size_t) { recorder.record(); });
            rows.push_back({"kernel", figuresOf(recorder), {}});
            churns += load.churns();
        }
        {
            // Set before the load starts, so that the set itself does not wait for it.
            TickRecorder recorder(ticks, delay);
            GatedRecorder gated{&recorder};
            const Nanoseconds start = monotonicNow();
            recorder.setStart(start + static_cast<Nanoseconds>(GatedRecorder::kSkipped) * delay);
            const UINT id = timeSetEvent(1, 0, &GatedRecorder::tick, reinterpret_cast<DWORD_PTR>(&gated),
                                         TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
            if (id == 0) {
                rows.push_back({"service, resolution 0", {}, "timeSetEvent refused the schedule"});
            } else {
                {
                    const Load load;
                    recorder.waitUntilDone();
                    recorder.settle();
                    churns += load.churns();
                }
                timeKillEvent(id);
                rows.push_back({"service, resolution 0", figuresOf(recorder), {}});
            }
        }
        if (warm != 0) timeKillEvent(warm);
    }
    std::cout << "### Churn and hogs on one CPU\n\nThe process on CPU " << cpu << " alone, with " << kHogs
              << " threads spinning and " << kChurners << " setting and killing events (" << churns
              << " sets and kills in all), all in the normal class; " << ticks
              << " ticks of 1 ms each (of the service's, those after its first " << GatedRecorder::kSkipped
              << "), the kernel's first. x: to the kernel's p99.\n\n";
    printRows(rows);
    std::cout << '\n';
}

// The overrunning event's callback: 5 ms on the CPU, then its tick counted.
struct Overrunner {
    std::atomic<std::uint64_t> ticks{0};
    static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        const Nanoseconds until = monotonicNow() + 5'000'000;
        while (monotonicNow() < until) {
        }
        auto& self = *reinterpret_cast<Overrunner*>(user);
        self.ticks.store(self.ticks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
};

void runOverrun(std::size_t ticks) {
    TickRecorder beside(ticks, 1'000'000);
    Overrunner overrunner;
    beside.setStart(monotonicNow());
    const UINT besideId = timeSetEvent(1, 1, &recordTick, reinterpret_cast<DWORD_PTR>(&beside),
                                       TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    const Nanoseconds overrunStart = monotonicNow();
    const UINT overrunId = timeSetEvent(2, 1, &Overrunner::tick, reinterpret_cast<DWORD_PTR>(&overrunner),
                                        TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    std::cout << "### A callback that overruns its period\n\nAn event of 2 ms whose callback spins 5 ms, beside "
                 "one of 1 ms, both at resolution 1, for "
              << ticks << " ms:\n\n";
    if (besideId == 0 || overrunId == 0) {
        std::cout << "did not run: timeSetEvent refused the schedule\n\n";
        if (besideId != 0) timeKillEvent(besideId);
        if (overrunId != 0) timeKillEvent(overrunId);
    } else {
        beside.waitUntilDone();
        beside.settle();
        const Nanoseconds ran = monotonicNow() - overrunStart;
        timeKillEvent(overrunId);
        timeKillEvent(besideId);
        const Figures figures = figuresOf(beside);
        const double due1 = static_cast<double>(figures.ticks + static_cast<std::size_t>(std::max<std::int64_t>(0, figures.lost)));
        const auto due2 = static_cast<double>(ran / 2'000'000);
        std::cout << "| event | ticks due | delivered | delivered % | p99 us | largest gap us |\n"
                     "|---|---:|---:|---:|---:|---:|\n"
                  << "| 1 ms beside | " << fixed(due1, 0) << " | " << figures.ticks << " | "
                  << fixed(100.0 * static_cast<double>(figures.ticks) / due1, 1) << " | " << fixed(figures.p99Us, 1)
                  << " | " << fixed(figures.largestGapUs, 0) << " |\n"
                  << "| 2 ms overrunning | " << fixed(due2, 0) << " | " << overrunner.ticks.load() << " | "
                  << fixed(100.0 * static_cast<double>(overrunner.ticks.load()) / due2, 1) << " | n/a | n/a |\n\n";
    }
}

}  // namespace

void runStallCases(const Schedule& schedule) {
    // As long as one round of the rest, within half a second and two.
    const std::size_t ticks = std::clamp<std::size_t>(schedule.ticks, 500, 2000);
    runInversion(ticks);
    runOverrun(ticks);
}

}  // namespace bench
