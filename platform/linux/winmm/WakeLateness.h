// How late the service thread's timed sleeps have ended recently: the one estimate that
// the wake plan (WakePlan.h) takes for both of its uses. Used by the service thread alone.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>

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

    // A sleep that ended by its timeout: the time it ended at minus the time asked for.
    // Only kept; the estimate follows when next asked for, after the ticks that the
    // wake-up was for (a percentile on a cache that the sleep left cold takes ~1.5 us).
    void add(std::chrono::nanoseconds lateness) {
        samples_[next_] = std::max(lateness, std::chrono::nanoseconds{0});
        next_ = (next_ + 1) % kSamples;
        filled_ = std::min(filled_ + 1, kSamples);
        stale_ = true;
    }

    std::chrono::nanoseconds recent() {
        if (stale_) {
            std::array<std::chrono::nanoseconds, kSamples> sorted = samples_;
            const auto rank = sorted.begin() + static_cast<std::ptrdiff_t>(filled_ * kPercentile / 100);
            std::nth_element(sorted.begin(), rank, sorted.begin() + static_cast<std::ptrdiff_t>(filled_));
            recent_ = *rank;
            stale_ = false;
        }
        return recent_;
    }

private:
    std::array<std::chrono::nanoseconds, kSamples> samples_{};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool stale_ = false;
    std::chrono::nanoseconds recent_ = kAtFirst;
};

}  // namespace platform::timer_service
