// How late the service thread's timed sleeps have ended recently: the one estimate that
// the wake plan (WakePlan.h) takes for both of its uses. Used by the service thread alone.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace platform::timer_service {

class WakeLateness {
public:
    // The estimate is this percentile of the last kSamples wake-ups: it follows the
    // machine and its load within tens of milliseconds at 1 kHz, and a few stalls among
    // them do not move it. The 90th, tried on a loaded 15-vCPU guest, brought no lower
    // median lateness and more CPU time in the noisy rounds.
    static constexpr std::size_t kSamples = 64;
    static constexpr std::size_t kPercentile = 75;
    // Until the first sample: about a wake-up's lateness on a virtual machine.
    static constexpr std::chrono::nanoseconds kAtFirst{50'000};

    // The samples are counted in buckets, so that neither a sample nor the estimate
    // costs more with a longer window: one for no lateness, one below a microsecond, then
    // kStepsPerOctave to each doubling up to kLargest, which takes everything beyond it.
    // The estimate is the upper edge of its bucket: never below the percentile, and at
    // most an eighth above it.
    static constexpr int kStepsPerOctave = 8;
    static constexpr std::chrono::nanoseconds kLargest{std::int64_t{1} << 27};  // 134 ms

    // A sleep that ended by its timeout: the time it ended at minus the time asked for.
    void add(std::chrono::nanoseconds lateness) {
        const std::uint8_t bucket = bucketOf(lateness);
        if (filled_ == kSamples) {
            --counts_[window_[next_]];  // the oldest sample leaves
        } else {
            ++filled_;
        }
        window_[next_] = bucket;
        ++counts_[bucket];
        next_ = (next_ + 1) % kSamples;
        stale_ = true;
    }

    // The estimate follows when next asked for, after the ticks that the wake-up was for.
    std::chrono::nanoseconds recent() {
        if (stale_) {
            const std::size_t rank = filled_ * kPercentile / 100;  // samples below it
            std::size_t bucket = 0;
            for (std::size_t seen = counts_[0]; seen <= rank; seen += counts_[++bucket]) {
            }
            recent_ = upperEdge(bucket);
            stale_ = false;
        }
        return recent_;
    }

private:
    static constexpr int kFirstOctave = 10;  // 1,024 ns
    static constexpr int kOctaves = std::countr_zero(static_cast<std::uint64_t>(kLargest.count())) - kFirstOctave;
    static constexpr std::size_t kBuckets = 2 + kOctaves * kStepsPerOctave;
    static constexpr int kStepBits = std::countr_zero(static_cast<unsigned>(kStepsPerOctave));

    static std::uint8_t bucketOf(std::chrono::nanoseconds lateness) {
        if (lateness.count() <= 0) return 0;
        const auto value = static_cast<std::uint64_t>(std::min(lateness, kLargest - std::chrono::nanoseconds{1}).count());
        const int octave = static_cast<int>(std::bit_width(value)) - 1 - kFirstOctave;
        if (octave < 0) return 1;
        const auto step = static_cast<int>((value >> (octave + kFirstOctave - kStepBits)) & (kStepsPerOctave - 1));
        return static_cast<std::uint8_t>(2 + octave * kStepsPerOctave + step);
    }

    static std::chrono::nanoseconds upperEdge(std::size_t bucket) {
        if (bucket == 0) return std::chrono::nanoseconds{0};
        if (bucket == 1) return std::chrono::nanoseconds{std::int64_t{1} << kFirstOctave};
        const auto octave = static_cast<int>((bucket - 2) / kStepsPerOctave);
        const auto step = static_cast<std::int64_t>((bucket - 2) % kStepsPerOctave);
        return std::chrono::nanoseconds{(kStepsPerOctave + step + 1) << (octave + kFirstOctave - kStepBits)};
    }

    static_assert(kBuckets <= 256 && kSamples <= 255, "buckets and counts are bytes");

    std::array<std::uint8_t, kSamples> window_{};  // each sample's bucket, oldest at next_ once full
    std::array<std::uint8_t, kBuckets> counts_{};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool stale_ = false;
    std::chrono::nanoseconds recent_ = kAtFirst;
};

}  // namespace platform::timer_service
