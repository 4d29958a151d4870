// What the benchmark asks of the operating system, one implementation per platform
// (linux/, win32/), which CMake chooses. A tick's path calls only the clocks and
// currentThreadClass(), which read and do nothing else.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

using Nanoseconds = std::int64_t;

// The monotonic clock that the timers schedule on: CLOCK_MONOTONIC on Linux (which the
// vDSO answers without a system call), the performance counter on Windows.
Nanoseconds monotonicNow();

// CPU time of the calling thread, user and system.
Nanoseconds threadCpuNow();

// The calling thread's scheduling class as the platform numbers it: policy and priority
// on Linux, the thread priority on Windows (policy unused).
struct ThreadClass {
    int policy = -1;
    int priority = 0;
};
ThreadClass currentThreadClass();
std::string describe(const ThreadClass& threadClass);

// What the process may take, in a few words, and where it may not take the real-time
// class, how to grant it.
std::string schedulingOfProcess();

// Keeps the calling thread, and every thread it creates from then on, on one CPU.
// Returns an empty string, or what went wrong.
std::string runOnlyOnCpu(int cpu);

}  // namespace bench
