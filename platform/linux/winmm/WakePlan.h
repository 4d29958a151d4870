// When the service thread wakes next, and how: what a resolution means, given how late
// recent wake-ups were (WakeLateness::recent(), "the lateness" below).
//
// Resolution 0: the thread's sleep ends a margin before the due time, and it waits out
// the rest on the clock, for as long as ClockWaitBudget can pay for it; beyond that, the
// tick is taken as one of ClockWaitBudget::kBeyondBudget.
//
// Resolution 1 ms or more: from the first tick due, the ticks are taken out of the heap
// in order of due time for as long as each is due by the time that every tick taken
// allows: its due time plus its resolution, but never more than half its period (for a
// one-shot event, its delay), less the lateness. The thread wakes once, at the due time
// of the last tick taken, and delivers them all in order. Half a period less the
// lateness leaves the other half for a wake-up later than usual and for delivering the
// group, so that the event's next tick is not due yet when this one comes: its ticks do
// not bunch. A tick whose allowance the lateness uses up allows nothing; a resolution-0
// tick taken ends the group, whose wake-up is then its own.
#pragma once

#include "ClockWaitBudget.h"
#include "DeadlineHeap.h"
#include "TimerEvent.h"
#include "WakeGroup.h"

#include <algorithm>
#include <chrono>

namespace platform::timer_service {

// The margin's bounds. The thread runs for the whole margin less the wake-up's lateness,
// so the upper bound caps what waiting on the clock may cost: at most 20 % of a core for
// an event at 1 kHz when every wake-up is early, on a machine whose wake-ups are late by
// the upper bound or more.
inline constexpr std::chrono::nanoseconds kLeastMargin{2'000};
inline constexpr std::chrono::nanoseconds kMostMargin{200'000};

// How long before a resolution-0 due time the thread's sleep ends.
constexpr std::chrono::nanoseconds margin(std::chrono::nanoseconds lateness) {
    return std::clamp(lateness, kLeastMargin, kMostMargin);
}

// How long a tick of the event may be held for others: the rule above.
constexpr std::chrono::nanoseconds allowance(const TimerEvent& event, std::chrono::nanoseconds lateness) {
    const std::chrono::nanoseconds resolution =
        event.resolution == std::chrono::nanoseconds::zero() ? ClockWaitBudget::kBeyondBudget : event.resolution;
    return std::max(std::min(resolution, event.period / 2) - lateness, std::chrono::nanoseconds::zero());
}

struct WakePlan {
    Clock::time_point at;     // every tick of the group is due by then
    bool onTheClock = false;  // a resolution-0 tick ends the group: wait out the margin
};

// Takes the group that starts with the heap's first event (which must be there) out of
// the heap into group, which must be empty. clockWaits: whether the budget can pay for a
// resolution-0 tick's wait on the clock.
inline WakePlan takeWakeGroup(DeadlineHeap& heap, WakeGroup& group, std::chrono::nanoseconds lateness,
                              bool clockWaits) {
    WakePlan plan{heap.topDue(), false};
    Clock::time_point latestAllowed = Clock::time_point::max();
    while (!heap.empty() && heap.topDue() <= latestAllowed) {
        TimerEvent* const event = heap.popTop();
        group.add(event);
        plan.at = event->due;
        if (clockWaits && event->resolution == std::chrono::nanoseconds::zero()) {
            plan.onTheClock = true;
            latestAllowed = event->due;
        } else {
            latestAllowed = std::min(latestAllowed, event->due + allowance(*event, lateness));
        }
    }
    return plan;
}

}  // namespace platform::timer_service
