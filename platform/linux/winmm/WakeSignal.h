// How the timer service's threads sleep: the service thread until an absolute due time
// on the monotonic clock, or until another thread tells it that the first due time
// changed (or that it must stop); a killer until the callback it waits for returns.
//
// A futex word, not a condition variable: glibc's condition variable marks its mutex
// contended whenever it takes it back after a wait, so the unlock before every callback
// would cost a futex wake-up system call. Here the scheduler's mutex stays uncontended
// and a tick costs the one system call of the sleep itself. And the word holds no record
// of its waiters, so a child made by fork() inherits none that is not there.
//
// Protocol: under the scheduler's lock, read generation(); let go of the lock; sleep with
// that generation. A notify() at any point after the read makes the sleep return at once
// or end early, so no notification is lost. Spurious returns are allowed.
#pragma once

#include "TimerEvent.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace platform::timer_service {

class WakeSignal {
public:
    std::uint32_t generation() const { return word_.load(std::memory_order_acquire); }

    // Returns when due has passed, when notify() has run since generation was read, or
    // spuriously. Without a due time it waits for notify() alone.
    void sleep(std::uint32_t generation, std::optional<Clock::time_point> due);

    void notify();     // wakes one sleeper
    void notifyAll();  // wakes every sleeper

private:
    std::atomic<std::uint32_t> word_{0};
    static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
                  sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
};

}  // namespace platform::timer_service
