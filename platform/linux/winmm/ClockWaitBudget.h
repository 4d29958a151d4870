// How much of its time the service thread may spend waiting on the clock. The budget is
// the whole thread's: everything it does awake (delivering ticks as well as waiting on
// the clock) is spent from it, so that whatever the number of resolution-0 events, the
// thread stays awake for about a share of its time, and waits on the clock only with
// what delivering leaves. One resolution-0 event needs far less (its margin and its
// callback once a period); without the budget, ticks of resolution 0 closer together
// than the margin would keep the thread on the CPU without end, until the kernel's
// real-time throttling stops it (mmsystem.h). Out of budget, resolution-0 ticks share
// wake-ups as ticks of kBeyondBudget do (WakePlan.h). Used by the service thread alone.
#pragma once

#include "TimerEvent.h"

#include <algorithm>
#include <chrono>

namespace platform::timer_service {

class ClockWaitBudget {
public:
    static constexpr int kShare = 4;  // one part in four of the thread's time
    static constexpr std::chrono::nanoseconds kMost{1'000'000};  // saved up while idle
    // The resolution that a resolution-0 tick is given while the budget cannot pay for
    // its clock wait.
    static constexpr std::chrono::nanoseconds kBeyondBudget{1'000'000};

    // The thread has been awake since it last woke (or since the last call) until now:
    // that is spent, and a share of the time passed is saved.
    void awakeUntil(Clock::time_point now) {
        if (now > since_) {
            saved_ = std::min(kMost, saved_ + (now - since_) / kShare);
            since_ = now;
        }
        if (now > awakeSince_) {
            // Spending beyond the savings is a debt that later savings pay first, so that
            // the share holds however the thread's time falls between clock waits and
            // the rest; bounded, so that a long stretch of delivering is not paid for
            // long after it.
            saved_ = std::max(-kMost, saved_ - (now - awakeSince_));
            awakeSince_ = now;
        }
    }

    // The thread woke (or started) at `woke`: the time asleep before it costs nothing.
    void wokeAt(Clock::time_point woke) { awakeSince_ = woke; }

    // What a wait on the clock may take now, as of the last awakeUntil().
    std::chrono::nanoseconds available() const { return std::max(saved_, std::chrono::nanoseconds{0}); }

private:
    std::chrono::nanoseconds saved_ = kMost;  // below 0: a debt
    Clock::time_point since_{};       // savings are counted up to here
    Clock::time_point awakeSince_ = Clock::time_point::max();  // spending is counted from here
};

}  // namespace platform::timer_service
