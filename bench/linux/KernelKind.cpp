// The limit: a plain thread that sleeps until each absolute deadline and nothing else,
// with the least timer slack, as a kernel latency tester does. It sets itself up as the
// service thread does (real-time where the process may), so that it stays the limit for
// the same privileges.
#include "Kinds.h"

#include <platform/TimingThread.h>

#include <time.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace bench {

namespace {

// monotonicNow() reads CLOCK_MONOTONIC on Linux, so its readings are deadlines here.
timespec toTimespec(Nanoseconds time) {
    return {static_cast<time_t>(time / 1'000'000'000), static_cast<long>(time % 1'000'000'000)};
}

}  // namespace

std::string runKernel(const Schedule& schedule, TickRecorder& recorder) {
    const Nanoseconds delay = Nanoseconds{schedule.delayMs} * 1'000'000;
    std::atomic<bool> stop{false};
    std::atomic<Nanoseconds> started{0};

    std::thread ticker([&] {
        platform::becomeTimingThread();
        // The start is this thread's own reading, taken just before its first sleep.
        const Nanoseconds start = monotonicNow();
        recorder.setStart(start);
        started.store(start, std::memory_order_release);
        started.notify_one();
        for (Nanoseconds due = start + delay; !stop.load(std::memory_order_relaxed); due += delay) {
            const timespec until = toTimespec(due);
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
            }
            recorder.record();
        }
    });

    started.wait(0, std::memory_order_acquire);
    recorder.waitUntilDone(deadlineFor(schedule, started.load(std::memory_order_acquire)));
    recorder.settle();
    stop.store(true, std::memory_order_relaxed);
    ticker.join();
    return {};
}

}  // namespace bench
