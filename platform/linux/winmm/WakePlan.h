// When the service thread wakes next, and how: the meaning of a resolution.
//
// Resolution 0 asks for the greatest accuracy: the thread wakes shortly before the due
// time (by WakeLateness's margin) and waits out the rest on the clock.
//
// A resolution r of 1 ms or more lets a tick come up to r late, so that ticks of events
// due close together share one wake-up. From the first tick due, the thread takes the
// ticks in order of due time into a group for as long as each is due by the latest time
// that every tick taken so far allows: its due time plus its resolution less the reserve
// (what wake-ups are late by recently), and less than one period (for a one-shot event,
// its delay), so that one wake-up brings at most one tick of each event and an event's
// ticks never bunch. It wakes once, at the due time of the last tick taken, and
// delivers them all in order: none early, each late by at most its resolution less the
// reserve, plus the wake-up's own lateness. A single event, or one whose resolution the
// reserve uses up, wakes the thread at its due time, as soon as the kernel allows. A
// resolution-0 tick taken into a group ends it, and the group's wake-up is then its own.
#pragma once

#include "DeadlineHeap.h"
#include "TimerEvent.h"

#include <algorithm>
#include <chrono>

namespace platform::timer_service {

struct WakePlan {
    Clock::time_point at;     // every tick of the group is due by then
    bool onTheClock = false;  // a resolution-0 tick ends the group: wait out the margin
};

// The group that starts with the heap's first event, which must be there.
inline WakePlan planWake(DeadlineHeap& heap, std::chrono::nanoseconds reserve) {
    WakePlan plan{heap.top()->due, false};
    Clock::time_point latestAllowed = Clock::time_point::max();
    heap.visitInOrder([&](const TimerEvent& event) {
        if (event.due > latestAllowed) return false;
        plan.at = event.due;
        Clock::time_point allows = event.due;
        if (event.resolution == std::chrono::nanoseconds::zero()) {
            plan.onTheClock = true;
        } else if (event.resolution > reserve) {
            allows += std::min(event.resolution - reserve, event.period - Clock::duration{1});
        }
        latestAllowed = std::min(latestAllowed, allows);
        return true;
    });
    return plan;
}

}  // namespace platform::timer_service
