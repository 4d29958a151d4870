// How much of its time the service thread may spend waiting on the clock. One
// resolution-0 event needs far less (its margin once a period); ticks of resolution 0
// closer together than the margin would otherwise keep the thread on the CPU without
// end, until the kernel's real-time throttling stops it (mmsystem.h). Out of budget,
// the thread sleeps until the due time, as for a resolution of 1. Used by the service
// thread alone.
#pragma once

#include "TimerEvent.h"

#include <algorithm>
#include <chrono>

namespace platform::timer_service {

class ClockWaitBudget {
public:
    static constexpr int kShare = 4;  // one part in four of the thread's time
    static constexpr std::chrono::nanoseconds kMost{1'000'000};  // saved up while idle

    // What a wait on the clock may take now.
    std::chrono::nanoseconds available(Clock::time_point now) {
        if (now > since_) {
            saved_ = std::min(kMost, saved_ + (now - since_) / kShare);
            since_ = now;
        }
        return saved_;
    }

    void spend(std::chrono::nanoseconds spent) {
        saved_ = std::max(std::chrono::nanoseconds{0}, saved_ - spent);
    }

private:
    std::chrono::nanoseconds saved_ = kMost;
    Clock::time_point since_{};
};

}  // namespace platform::timer_service
