// One event of the timer service, as its scheduler keeps it.
#pragma once

#include <mmsystem.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform::timer_service {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: never steps, never slews back
static_assert(std::is_same_v<Clock::duration, std::chrono::nanoseconds>);

// Whether an event's callback may still start: what the service thread reads before each
// callback without the scheduler's lock, and a kill changes (EventScheduler.h).
enum class EventState : std::uint8_t {
    live,
    killed,
    fired,  // a one-shot event whose callback has started
};

struct TimerEvent {
    UINT id = 0;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR user = 0;
    bool periodic = false;
    std::chrono::nanoseconds period{};
    std::chrono::nanoseconds resolution{};  // the lateness its caller accepts (see WakePlan.h)
    Clock::time_point due{};  // of the next tick, always on the grid start + k * period
    std::uint64_t serial = 0;  // unique for the process's life; orders equal due times
    std::atomic<EventState> state{EventState::live};
    // An event waits for its next tick in the deadline heap, or in the wake group that
    // the thread delivers next (inGroup), never in both; or neither, while its callback
    // runs on the service thread's per-tick path.
    std::size_t heapIndex = 0;   // kept by DeadlineHeap
    bool inGroup = false;        // kept by WakeGroup, with its place there
    std::size_t groupIndex = 0;
    unsigned inFlight = 0;  // its ticks in the batch that the service thread delivers
};

}  // namespace platform::timer_service
