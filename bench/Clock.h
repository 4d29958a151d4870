// The clocks the benchmark reads: the monotonic clock that the timers schedule on, and
// the CPU time of the calling thread. Both are read with clock_gettime, which the vDSO
// answers without a system call for the monotonic clock.
#pragma once

#include <time.h>

#include <cstdint>

namespace bench {

using Nanoseconds = std::int64_t;

inline Nanoseconds toNanoseconds(const timespec& time) {
    return Nanoseconds{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

inline timespec toTimespec(Nanoseconds time) {
    return {static_cast<time_t>(time / 1'000'000'000), static_cast<long>(time % 1'000'000'000)};
}

inline Nanoseconds monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return toNanoseconds(now);
}

inline Nanoseconds threadCpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return toNanoseconds(now);
}

}  // namespace bench
