// How much of its time the service thread may spend waiting on the clock. The budget is
// the whole thread's: all the CPU time it takes (delivering ticks, waiting on the clock,
// and what the kernel spends putting it to sleep and waking it) is spent from it, so that
// whatever the number of resolution-0 events, the thread takes about a share of a core,
// and waits on the clock only with what the rest leaves. One resolution-0 event needs far
// less (its margin and its callback once a period); without the budget, ticks of
// resolution 0 closer together than the margin would keep the thread on the CPU without
// end, until the kernel's real-time throttling stops it (mmsystem.h). Out of budget,
// resolution-0 ticks share wake-ups as ticks of kBeyondBudget do (WakePlan.h). Used by
// the service thread alone, and only while it has resolution-0 events.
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

    // At `now` the thread has taken `cpu` of CPU time in all: what it took since the last
    // call is spent, and a share of the time passed is saved.
    void update(Clock::time_point now, std::chrono::nanoseconds cpu) {
        if (now > since_) {
            saved_ = std::min(kMost, saved_ + (now - since_) / kShare);
            since_ = now;
        }
        if (cpu > cpu_ && cpu_ >= std::chrono::nanoseconds::zero()) {
            // Spending beyond the savings is a debt that later savings pay first, so that
            // the share holds however the thread's time falls between clock waits and
            // the rest; bounded, so that a long stretch of delivering is not paid for
            // long after it.
            saved_ = std::max(-kMost, saved_ - (cpu - cpu_));
        }
        cpu_ = cpu;
    }

    // What the thread took before the next update() is not counted: while it has no
    // resolution-0 events, nothing needs the budget, and nothing is spent from it.
    void restart() { cpu_ = std::chrono::nanoseconds{-1}; }

    // What a wait on the clock may take now, as of the last update().
    std::chrono::nanoseconds available() const { return std::max(saved_, std::chrono::nanoseconds::zero()); }

private:
    std::chrono::nanoseconds saved_ = kMost;  // below 0: a debt
    Clock::time_point since_{};               // savings are counted up to here
    std::chrono::nanoseconds cpu_{-1};        // spending, from here; below 0: from the next update
};

}  // namespace platform::timer_service
