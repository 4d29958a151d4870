// The peers of the scale section: each ticks the same schedules as the service (one
// ScaleRun's events, tick k due at start + k x delay), on threads set up as the service
// thread is (platform::becomeTimingThread: real-time where the process may, the least
// timer slack), and measures the same window. One file each.
#pragma once

#include "linux/ScaleRun.h"

namespace bench {

// A thread per event needs a thread per event, each with its own wake-ups: beyond a
// hundred thousand wake-ups a second (a hundred events of 1 ms, a thousand of 10 ms) the
// machine, not the kind, is measured, and other work on it suffers. ThreadSanitizer
// takes at most 8,128 threads at once, and far fewer at that rate.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kMostPeerWakeUpsPerSecond = 10'000;
#else
constexpr std::size_t kMostPeerWakeUpsPerSecond = 100'000;
#endif

// The bare heap: one thread with a std::priority_queue of deadlines that sleeps in
// clock_nanosleep until the first and delivers every tick due by the clock it read on
// waking, the least that one thread for all events can do.
ScaleFigure measureBareHeap(std::size_t events, UINT delayMs, Nanoseconds window);

// A thread per event, each in clock_nanosleep on its own due times; the process's CPU.
// Not run beyond kMostPeerWakeUpsPerSecond.
ScaleFigure measureThreadPerEvent(std::size_t events, UINT delayMs, Nanoseconds window);

// One thread in epoll_wait on a set of timerfds, one per event, each on absolute
// deadlines. Each needs an open file: not run where the process may not open as many.
ScaleFigure measureEpoll(std::size_t events, UINT delayMs, Nanoseconds window);

// One thread running an asio::io_context with a steady_timer per event, where the build
// has Asio (MMTIMER_BENCH_ASIO).
ScaleFigure measureAsio(std::size_t events, UINT delayMs, Nanoseconds window);

}  // namespace bench
