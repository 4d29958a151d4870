// When the service thread wakes next, and how: what a resolution means, given how late
// recent wake-ups were (WakeLateness::recent(), "the lateness" below).
//
// Resolution 0: the thread's sleep ends a margin before the due time, and it waits out
// the rest on the clock (within ClockWaitBudget's share of its time).
//
// Resolution 1 ms or more: from the first tick due, the ticks are taken in order of due
// time for as long as each is due by the time that every tick taken allows: its due
// time plus its resolution less the lateness, and less than one period (for a one-shot
// event, its delay), so that a wake-up brings at most one tick of each event. The thread
// wakes once, at the due time of the last tick taken, and delivers them all in order.
// A tick whose resolution the lateness uses up allows nothing; a resolution-0 tick taken
// ends the group, whose wake-up is then its own.
#pragma once

#include "DeadlineHeap.h"
#include "TimerEvent.h"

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

struct WakePlan {
    Clock::time_point at;     // every tick of the group is due by then
    bool onTheClock = false;  // a resolution-0 tick ends the group: wait out the margin
};

// The group that starts with the heap's first event, which must be there.
inline WakePlan planWake(DeadlineHeap& heap, std::chrono::nanoseconds lateness) {
    WakePlan plan{heap.top()->due, false};
    Clock::time_point latestAllowed = Clock::time_point::max();
    heap.visitInOrder([&](const TimerEvent& event) {
        if (event.due > latestAllowed) return false;
        plan.at = event.due;
        Clock::time_point allows = event.due;
        if (event.resolution == std::chrono::nanoseconds::zero()) {
            plan.onTheClock = true;
        } else if (event.resolution > lateness) {
            allows += std::min(event.resolution - lateness, event.period - Clock::duration{1});
        }
        latestAllowed = std::min(latestAllowed, allows);
        return true;
    });
    return plan;
}

}  // namespace platform::timer_service
