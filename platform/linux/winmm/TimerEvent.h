// One event of the timer service, as its scheduler keeps it.
#pragma once

#include <mmsystem.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform::timer_service {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: never steps, never slews back
static_assert(std::is_same_v<Clock::duration, std::chrono::nanoseconds>);

struct TimerEvent {
    UINT id = 0;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR user = 0;
    bool periodic = false;
    std::chrono::nanoseconds period{};
    std::chrono::nanoseconds resolution{};  // the lateness its caller accepts (see WakePlan.h)
    Clock::time_point due{};  // of the next tick, always on the grid start + k * period
    std::uint64_t serial = 0;  // unique for the process's life; orders equal due times
    // How long its tick may be held for others, before the lateness is taken off, in
    // microseconds (resolutions and periods are whole milliseconds): its resolution or
    // half its period, whichever is less; negative for resolution 0, of magnitude what a
    // resolution-0 tick may be held for beyond the clock-wait budget (WakePlan.h).
    std::int32_t holdUs = 0;
    std::uint32_t heapSlot = 0;  // kept by DeadlineHeap while the event is in it
};

}  // namespace platform::timer_service
