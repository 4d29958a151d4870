// When the service thread wakes next, and how: what a resolution means, given how late
// recent wake-ups were (WakeLateness::recent(), "the lateness" below).
//
// Resolution 0: the thread's sleep ends a margin before the due time, and it waits out
// the rest on the clock, for as long as ClockWaitBudget can pay for it; beyond that, the
// tick is taken as one of ClockWaitBudget::kBeyondBudget.
//
// Resolution 1 ms or more: from the first tick due, the ticks are taken in order of due
// time for as long as each is due by the time that every tick taken allows: its due time
// plus its resolution, but never more than half its period (for a one-shot event, its
// delay), less the lateness. The thread wakes once, at the due time of the last tick
// taken, and delivers them all in order. Half a period less the lateness leaves the
// other half for a wake-up later than usual and for delivering the group, so that the
// event's next tick is not due yet when this one comes: its ticks do not bunch. A tick
// whose allowance the lateness uses up allows nothing; a resolution-0 tick taken ends
// the group, whose wake-up is then its own.
#pragma once

#include "ClockWaitBudget.h"
#include "DeadlineHeap.h"
#include "TimerEvent.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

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

// How long a tick of an event may be held for others before the lateness is taken off
// (TimerEvent::holdUs): its resolution (for resolution 0, kBeyondBudget's) or half its
// period, whichever is less; negative for resolution 0.
constexpr std::int32_t holdUsOf(std::chrono::nanoseconds resolution, std::chrono::nanoseconds period) {
    const bool zero = resolution == std::chrono::nanoseconds::zero();
    const auto hold = std::chrono::duration_cast<std::chrono::microseconds>(
        std::min(zero ? ClockWaitBudget::kBeyondBudget : resolution, period / 2));
    // Resolutions and periods are at most 10^6 ms, half of which is 5 * 10^8 us.
    return static_cast<std::int32_t>(zero ? -hold.count() : hold.count());
}

// How long a tick of the event may be held for others: the rule above.
constexpr std::chrono::nanoseconds allowanceOf(std::int32_t holdUs, std::chrono::nanoseconds lateness) {
    const std::chrono::nanoseconds hold = std::chrono::microseconds(holdUs < 0 ? -holdUs : holdUs);
    return std::max(hold - lateness, std::chrono::nanoseconds::zero());
}

constexpr std::chrono::nanoseconds allowance(const TimerEvent& event, std::chrono::nanoseconds lateness) {
    return allowanceOf(event.holdUs, lateness);
}

struct WakePlan {
    Clock::time_point at;     // every tick of the group is due by then
    bool onTheClock = false;  // a resolution-0 tick ends the group: wait out the margin
};

// The next wake-up, for the group that starts with the heap's first event (which must be
// there): the ticks due by plan.at, which stay in the heap until they are delivered.
// clockWaits: whether the budget can pay for a resolution-0 tick's wait on the clock.
// stack: room for the heap's walk, as many as the heap holds.
//
// Taken in order of due time, the group's ticks would be those due by the latest time
// that every tick taken so far allows (due time plus allowance; for a resolution-0 tick
// waited for on the clock, its due time). The heap is not in order, but that time is the
// least due time plus allowance among every tick due by the first tick's own (any tick
// beyond it is due later than it, and so allows later too), so one walk over the ticks
// due by then finds it, and the wake-up is at the latest due time among those due by it:
// where every tick walked over is, as when they all allow alike, that walk's; else a
// second walk's.
inline WakePlan planWakeUp(const DeadlineHeap& heap, std::chrono::nanoseconds lateness, bool clockWaits,
                           std::vector<std::uint32_t>& stack) {
    const auto allows = [&](Clock::time_point due, std::int32_t holdUs) {
        return clockWaits && holdUs < 0 ? due : due + allowanceOf(holdUs, lateness);
    };
    WakePlan plan{heap.topDue(), false};
    Clock::time_point latestAllowed = allows(heap.topDue(), heap.top()->holdUs);
    heap.forEachDueBy(latestAllowed, stack, [&](Clock::time_point due, std::int32_t holdUs) {
        latestAllowed = std::min(latestAllowed, allows(due, holdUs));
        plan.at = std::max(plan.at, due);
        plan.onTheClock = plan.onTheClock || (clockWaits && holdUs < 0);
    });
    if (plan.at <= latestAllowed) return plan;
    plan = {heap.topDue(), false};
    heap.forEachDueBy(latestAllowed, stack, [&](Clock::time_point due, std::int32_t holdUs) {
        plan.at = std::max(plan.at, due);
        plan.onTheClock = plan.onTheClock || (clockWaits && holdUs < 0);
    });
    return plan;
}

}  // namespace platform::timer_service
