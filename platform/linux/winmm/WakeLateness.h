// How late the service thread's timed sleeps have ended recently, and what follows from
// it: how long before a due time a sleep for a resolution-0 event must end so that the
// rest can be waited out on the clock (the margin), and how much of a larger resolution
// a shared wake-up must leave for the wake-up's own lateness (the reserve).
//
// The estimate is the 75th percentile of the last kSamples wake-ups: it follows the
// machine and its load within tens of milliseconds at 1 kHz, and a few stalls among
// them do not move it. A margin of the 90th percentile, tried on a loaded 15-vCPU
// guest, brought no lower median lateness, and more CPU time in the noisy rounds. Used
// by the service thread alone.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>

namespace platform::timer_service {

class WakeLateness {
public:
    static constexpr std::size_t kSamples = 64;
    // Until the first samples come: about a wake-up's lateness on a virtual machine.
    static constexpr std::chrono::nanoseconds kAtFirst{50'000};
    // The margin's bounds. The thread runs for the whole margin less the wake-up's
    // lateness, so the upper bound caps what waiting on the clock may cost: at most
    // 20 % of a core for an event at 1 kHz when every wake-up is early, on a machine
    // whose wake-ups are late by 200 us or more.
    static constexpr std::chrono::nanoseconds kLeastMargin{2'000};
    static constexpr std::chrono::nanoseconds kMostMargin{200'000};

    // The lateness of a sleep that ended by its timeout: the time it ended at minus the
    // time asked for. Only kept: the estimate follows when next asked for, after the
    // ticks that the wake-up was for (a percentile, on a cache that a sleep left cold,
    // takes about 1.5 us).
    void add(std::chrono::nanoseconds lateness) {
        samples_[next_] = std::max(lateness, std::chrono::nanoseconds{0});
        next_ = (next_ + 1) % kSamples;
        filled_ = std::min(filled_ + 1, kSamples);
        stale_ = true;
    }

    // How late wake-ups are now: the reserve of a shared wake-up.
    std::chrono::nanoseconds recent() {
        if (stale_) {
            std::array<std::chrono::nanoseconds, kSamples> sorted = samples_;
            const auto rank = sorted.begin() + static_cast<std::ptrdiff_t>(filled_ * 3 / 4);
            std::nth_element(sorted.begin(), rank, sorted.begin() + static_cast<std::ptrdiff_t>(filled_));
            recent_ = *rank;
            stale_ = false;
        }
        return recent_;
    }

    // How long before a resolution-0 due time the thread's sleep ends.
    std::chrono::nanoseconds margin() { return std::clamp(recent(), kLeastMargin, kMostMargin); }

private:
    std::array<std::chrono::nanoseconds, kSamples> samples_{};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool stale_ = false;
    std::chrono::nanoseconds recent_ = kAtFirst;
};

}  // namespace platform::timer_service
