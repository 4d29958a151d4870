// The kernel's limit, as the kernel kind and the resolution section run it: one thread
// that sleeps in clock_nanosleep until each absolute due time and does nothing else, set
// up as the service thread is (real-time where the process may, the least timer slack),
// so that it stays the limit for the same privileges.
#pragma once

#include "Kinds.h"

#include <platform/TimingThread.h>

#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <span>
#include <thread>

namespace bench {

// monotonicNow() reads CLOCK_MONOTONIC on Linux, so its readings are deadlines here.
inline timespec toTimespec(Nanoseconds time) {
    return {static_cast<time_t>(time / 1'000'000'000), static_cast<long>(time % 1'000'000'000)};
}

// Sleeps until a reading of monotonicNow(), through any signal.
inline void sleepUntil(Nanoseconds due) {
    const timespec until = toTimespec(due);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Ticks one schedule for each recorder, a phase apart: schedule s is due at start +
// s * delay / schedules + k * delay, and the thread wakes for each schedule in turn and
// calls tick(s). Returns once every recorder has its last tick (or the deadline passed)
// and has settled, and the thread has stopped.
template <class Tick>
void tickOnDeadlines(const Schedule& schedule, std::span<TickRecorder* const> recorders, Tick tick) {
    const Nanoseconds delay = Nanoseconds{schedule.delayMs} * 1'000'000;
    const auto schedules = static_cast<Nanoseconds>(recorders.size());
    const auto phase = [&](std::size_t s) { return static_cast<Nanoseconds>(s) * delay / schedules; };
    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};  // the recorders have their starts

    std::thread ticker([&] {
        platform::becomeTimingThread();
        // The start is this thread's own reading, taken just before its first sleep.
        const Nanoseconds start = monotonicNow();
        for (std::size_t s = 0; s < recorders.size(); ++s) recorders[s]->setStart(start + phase(s));
        started.store(true, std::memory_order_release);
        started.notify_one();
        for (Nanoseconds k = 1; !stop.load(std::memory_order_relaxed); ++k) {
            for (std::size_t s = 0; s < recorders.size(); ++s) {
                sleepUntil(start + phase(s) + k * delay);
                tick(s);
            }
        }
    });

    started.wait(false, std::memory_order_acquire);
    for (TickRecorder* recorder : recorders) recorder->waitUntilDone();
    for (TickRecorder* recorder : recorders) recorder->settle();
    stop.store(true, std::memory_order_relaxed);
    ticker.join();
}

}  // namespace bench
