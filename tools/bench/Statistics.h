// The figures of one kind's run, from its recorder.
#pragma once

#include "TickRecorder.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace bench {

// Nearest-rank percentile of sorted values, q in [0, 1].
Nanoseconds percentile(const std::vector<Nanoseconds>& sorted, double q);

struct Figures {
    std::size_t ticks = 0;
    std::int64_t lost = 0;
    std::size_t early = 0;  // ticks before their due time: lateness below zero
    // Lateness in microseconds.
    double minUs = 0, medianUs = 0, p99Us = 0, p999Us = 0, maxUs = 0;
    double driftUs = 0;
    double driftOfMediansUs = 0;  // the same with medians: blind to a few stalls
    double largestGapUs = 0;      // between two ticks in a row
    double cpuMsPer1000Ticks = std::nan("");  // NaN when the last tick never came
};

// Ticks lost: the ticks that the ideal schedule says were due by the end of the run
// (after settle()) and were never delivered, less one that may still be on its way.
// Drift: the mean lateness of the last tenth of the ticks minus that of the first tenth.
Figures figuresOf(const TickRecorder& recorder);

}  // namespace bench
