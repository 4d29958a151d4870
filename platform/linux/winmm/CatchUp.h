// Where a periodic event's next tick is due after one has started, late or not: the
// schedule's grid, and how much of a backlog it keeps after a stall.
#pragma once

#include "TimerEvent.h"

#include <chrono>
#include <cstdint>

namespace platform::timer_service {

// The catch-up bound: when a tick starts late (a long callback, a suspended process, a
// debugger), only the most recent overdue ticks follow it back to back, then the event
// goes on on its grid; so after a stall of any length one event delivers at most
// 1 + kMaxOverdueTicks ticks back to back (n events stalled together, n times as many).
// Ticks that fall due while the burst runs are new, not overdue, and come as well.
inline constexpr std::int64_t kMaxOverdueTicks = 100;

// The due time of the tick after the one due at `due` that started at `now`. Always a
// whole number of periods on from `due`, never from now, so that lateness of one tick
// does not move the ones after it.
constexpr Clock::time_point nextDue(Clock::time_point due, std::chrono::nanoseconds period,
                                    Clock::time_point now) {
    due += period;
    if (due > now) return due;
    const std::int64_t overdue = (now - due) / period + 1;  // due times in (due - period, now]
    if (overdue > kMaxOverdueTicks) due += period * (overdue - kMaxOverdueTicks);
    return due;
}

// An event whose own callback overran its period, while a tick of another event fell
// due, gives up the ticks of its own that fell due while that callback ran: its overdue
// ticks, being the oldest, would otherwise go before the other's every time, and a
// callback that always overruns would take every wake-up from the others. Its next tick,
// due at `next` (from nextDue()), becomes the first on its grid after the callback
// returned; one overdue before the callback started (a stall of the thread, or other
// events' callbacks) still follows within the bound. An event alone keeps the ticks that
// its own stall held up, within the bound, as after any stall. started, ended: when the
// callback started and returned.
constexpr Clock::time_point skipOwnOverrun(Clock::time_point next, std::chrono::nanoseconds period,
                                           Clock::time_point started, Clock::time_point ended) {
    if (next > started && next <= ended) next += period * ((ended - next) / period + 1);
    return next;
}

}  // namespace platform::timer_service
