// The benchmark's platform on Linux: clock_gettime and the scheduling policy.
#include "Platform.h"

#include <platform/TimingThread.h>

#include <sched.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace bench {

namespace {

// Supplies the benchmark's clock readings, scheduling reports and CPU pinning through Linux system
// calls. Both clocks pass through one conversion to a single nanosecond count, so 2 s and 5 ns
// become 2,000,000,005. The thread calls act on the thread that makes them, so a reading describes
// its caller alone.
Nanoseconds toNanoseconds(const timespec& time) {
    return Nanoseconds{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

Nanoseconds monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return toNanoseconds(now);
}

// Two readings can be subtracted only if the same thread took both.
Nanoseconds threadCpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return toNanoseconds(now);
}

ThreadClass currentThreadClass() {
    ThreadClass current;
    // The class alone: the service thread's carries SCHED_RESET_ON_FORK as well.
    const int policy = sched_getscheduler(0);
    // A failed query stays negative instead of being masked, so describe() prints it through its
    // default case.
    current.policy = policy < 0 ? policy : policy & ~SCHED_RESET_ON_FORK;
    sched_param param{};
    if (sched_getparam(0, &param) == 0) current.priority = param.sched_priority;
    return current;
}

std::string describe(const ThreadClass& threadClass) {
    switch (threadClass.policy) {
        case SCHED_OTHER: return "SCHED_OTHER";
        case SCHED_FIFO: return "SCHED_FIFO " + std::to_string(threadClass.priority);
        case SCHED_RR: return "SCHED_RR " + std::to_string(threadClass.priority);
        default: return "policy " + std::to_string(threadClass.policy);
    }
}

std::string schedulingOfProcess() {
    bool permitted = false;
    // Tried on a short-lived thread, so the caller keeps its own scheduling class; the join makes
    // the result ready to read.
    std::thread probe([&] { permitted = platform::becomeTimingThread(); });
    probe.join();
    if (permitted) return "real-time scheduling class granted (SCHED_FIFO for the service thread and the kernel kind)";
    return "real-time scheduling class REFUSED: the service thread and the kernel kind run in SCHED_OTHER, and on a "
           "busy machine their ticks come milliseconds late. To grant it: run as root, or give the program "
           "CAP_SYS_NICE (sudo setcap cap_sys_nice+ep mmtimer-bench), or raise RLIMIT_RTPRIO to 1 or more "
           "(ulimit -r 1, within the hard limit that /etc/security/limits.conf sets with rtprio)";
}

std::string runOnlyOnCpu(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // Pid 0 means the calling thread; threads it creates later inherit the mask, so this must run
    // before they start.
    if (sched_setaffinity(0, sizeof set, &set) != 0) {
        return "cannot run on CPU " + std::to_string(cpu) + ": " + std::strerror(errno);
    }
    return {};
}

}  // namespace bench
