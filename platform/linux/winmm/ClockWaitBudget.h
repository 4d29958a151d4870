// How much of its time the service thread may spend waiting on the clock. The budget is
// the whole thread's: all the CPU time it takes (delivering ticks and waiting on the
// clock, counted as time awake, and what the kernel spends putting it to sleep and waking
// it, found by reading its CPU clock now and then) is spent from it, so that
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

    // How often the thread's CPU clock is read (a system call of about a microsecond
    // here): seldom enough to cost one resolution-0 event at 1 kHz little, often enough
    // that what a reading finds stays well within kMost.
    static constexpr std::chrono::nanoseconds kCpuReadEvery{2'000'000};

    // The thread has been awake since it last woke (or since the last call) until now:
    // that is spent, and a share of the time passed is saved.
    void awakeUntil(Clock::time_point now) {
        if (now > since_) {
            saved_ = std::min(kMost, saved_ + (now - since_) / kShare);
            since_ = now;
        }
        if (now > awakeSince_) {
            spend(now - awakeSince_);
            awakeCounted_ += now - awakeSince_;
            awakeSince_ = now;
        }
    }

    // The thread woke (or started) at `woke`: the time asleep before it costs nothing.
    void wokeAt(Clock::time_point woke) { awakeSince_ = woke; }

    // Whether it is time to read the thread's CPU clock and call corrected().
    bool wantsCpuTime(Clock::time_point now) const { return now - correctedAt_ >= kCpuReadEvery; }

    // The thread's CPU time, in all: what the kernel took to put it to sleep and wake it,
    // beyond the time awake counted since the last call, is spent as well.
    void corrected(Clock::time_point now, std::chrono::nanoseconds cpu) {
        if (cpu_ >= std::chrono::nanoseconds::zero()) spend(std::max(cpu - cpu_ - awakeCounted_, std::chrono::nanoseconds::zero()));
        cpu_ = cpu;
        awakeCounted_ = std::chrono::nanoseconds::zero();
        correctedAt_ = now;
    }

    // What the thread takes until the next awakeUntil() after a wokeAt(), and until the
    // next corrected(), is not counted: while it has no resolution-0 events, nothing
    // needs the budget, and nothing is spent from it.
    void restart() {
        awakeSince_ = Clock::time_point::max();
        cpu_ = std::chrono::nanoseconds{-1};
        awakeCounted_ = std::chrono::nanoseconds::zero();
    }

    // What a wait on the clock may take now, as of the last call.
    std::chrono::nanoseconds available() const { return std::max(saved_, std::chrono::nanoseconds::zero()); }

private:
    // Spending beyond the savings is a debt that later savings pay first, so that the
    // share holds however the thread's time falls between clock waits and the rest, and
    // between readings of the CPU clock; bounded by what one reading can find, so that a
    // long stretch of delivering is not paid for long after it.
    void spend(std::chrono::nanoseconds spent) { saved_ = std::max(-kCpuReadEvery, saved_ - spent); }

    std::chrono::nanoseconds saved_ = kMost;  // below 0: a debt
    Clock::time_point since_{};               // savings are counted up to here
    Clock::time_point awakeSince_ = Clock::time_point::max();  // spending, from here
    std::chrono::nanoseconds cpu_{-1};        // as of correctedAt_; below 0: not read yet
    std::chrono::nanoseconds awakeCounted_{0};  // since correctedAt_
    Clock::time_point correctedAt_{};
};

}  // namespace platform::timer_service
