/*
 * Reduces one recorder's run to the figures that the report prints. figuresOf() reads the recorder
 * after settle() has set the end of the run, on which the count of lost ticks rests. Percentiles
 * and early ticks come from a sorted copy of the lateness, whereas drift and gaps need the
 * original tick order and read the recorder's own vector.
 */
#include "Statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bench {

namespace {

double toUs(Nanoseconds value) { return static_cast<double>(value) / 1000.0; }

double medianUs(std::vector<Nanoseconds>::const_iterator first,
                std::vector<Nanoseconds>::const_iterator last) {
    std::vector<Nanoseconds> sorted(first, last);
    std::sort(sorted.begin(), sorted.end());
    return toUs(percentile(sorted, 0.5));
}

double meanUs(std::vector<Nanoseconds>::const_iterator first,
              std::vector<Nanoseconds>::const_iterator last) {
    // Fewer than ten ticks make the tenths empty; returning 0 avoids dividing zero by zero.
    if (first == last) return 0;
    const double sum = std::accumulate(first, last, 0.0, [](double total, Nanoseconds value) {
        return total + static_cast<double>(value);
    });
    return sum / static_cast<double>(last - first) / 1000.0;
}

// Lateness of the recorded ticks, sorted.
std::vector<Nanoseconds> sortedLateness(const TickRecorder& recorder) {
    std::vector<Nanoseconds> sorted(recorder.lateness().begin(),
                                    recorder.lateness().begin() +
                                        static_cast<std::ptrdiff_t>(recorder.recorded()));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace

Nanoseconds percentile(const std::vector<Nanoseconds>& sorted, double q) {
    if (sorted.empty()) return 0;
    // For q = 0.5 and five values the rank is ceil(2.5) = 3, hence index 2. The clamp lifts the
    // rank 0 that q = 0 gives to 1, so the index cannot wrap below zero.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

Figures figuresOf(const TickRecorder& recorder) {
    Figures figures;
    figures.ticks = recorder.recorded();
    // Whole periods from start to end. With a 1 ms delay and an end 2102.5 ms after the start,
    // 2102 ticks were due; 2100 delivered then means 2102 - 1 - 2100 = 1 lost. Ticks delivered
    // beyond the recorded ones count here too.
    const std::int64_t due = (recorder.endedAt() - recorder.start()) / recorder.delay();
    figures.lost = std::max<std::int64_t>(
        0, due - 1 - static_cast<std::int64_t>(recorder.delivered()));

    const std::vector<Nanoseconds> sorted = sortedLateness(recorder);
    // In sorted order, the position of the first value not below zero equals the number of
    // negative ones.
    figures.early = static_cast<std::size_t>(
        std::lower_bound(sorted.begin(), sorted.end(), Nanoseconds{0}) - sorted.begin());
    if (!sorted.empty()) {
        figures.minUs = toUs(sorted.front());
        figures.medianUs = toUs(percentile(sorted, 0.5));
        figures.p99Us = toUs(percentile(sorted, 0.99));
        figures.p999Us = toUs(percentile(sorted, 0.999));
        figures.maxUs = toUs(sorted.back());
    }

    const auto ticks = recorder.lateness().begin();
    const auto tenth = static_cast<std::ptrdiff_t>(figures.ticks / 10);
    const auto count = static_cast<std::ptrdiff_t>(figures.ticks);
    figures.driftUs = meanUs(ticks + count - tenth, ticks + count) - meanUs(ticks, ticks + tenth);
    figures.driftOfMediansUs =
        medianUs(ticks + count - tenth, ticks + count) - medianUs(ticks, ticks + tenth);

    // Tick k + 1 comes delay + lateness[k + 1] - lateness[k] after tick k.
    for (std::ptrdiff_t k = 1; k < count; ++k) {
        // With a delay of 1000 us, a tick 50 us late followed by one 250 us late makes a gap of
        // 1200 us.
        figures.largestGapUs = std::max(figures.largestGapUs, toUs(recorder.delay() + ticks[k] - ticks[k - 1]));
    }

    // The CPU time spans the first tick to the last, which is one interval fewer than the ticks:
    // 9.99 ms over 1000 ticks is 9.99 * 1000 / 999 = 10 ms. A single tick has no interval, so the
    // figure stays NaN.
    if (const auto cpu = recorder.cpu(); cpu && figures.ticks > 1) {
        figures.cpuMsPer1000Ticks =
            static_cast<double>(*cpu) / 1e6 * 1000.0 / static_cast<double>(figures.ticks - 1);
    }
    return figures;
}

}  // namespace bench
