// The scale section's Asio loop: one thread running an asio::io_context, one
// asio::steady_timer per event, each re-armed in its handler with expires_at(start + k x
// delay), so that it cannot drift; a handler whose due time has passed runs at once, so
// none is lost, as with the heap. Standalone Asio, header-only (Debian's libasio-dev),
// built in where CMake found its header (MMTIMER_BENCH_ASIO).
#include "linux/ScalePeers.h"

#include <platform/TimingThread.h>

// ThreadSanitizer has no fences (GCC warns of each); Asio's fenced blocks come on top of
// its scheduler's lock, which hands each handler over and which ThreadSanitizer sees.
#if defined(__SANITIZE_THREAD__)
#define ASIO_DISABLE_FENCED_BLOCK 1
#endif
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <system_error>
#include <vector>

namespace bench {

namespace {

// steady_clock reads CLOCK_MONOTONIC in libstdc++, as monotonicNow() does, so a reading
// of one is a time point of the other.
asio::steady_timer::time_point timePointOf(Nanoseconds time) {
    return asio::steady_timer::time_point(std::chrono::nanoseconds(time));
}

struct AsioEvent {
    asio::steady_timer timer;
    ScaleEvent& event;

    void armForNextTick() {
        timer.expires_at(timePointOf(event.due(event.ticks.load(std::memory_order_relaxed) + 1)));
        timer.async_wait([this](const std::error_code& error) {
            if (error) return;  // cancelled
            ScaleRun::tick(event);
            armForNextTick();
        });
    }
};

struct AsioLoop {
    asio::io_context context{1};  // one thread runs it

    static void* body(void* self) {
        platform::becomeTimingThread();
        static_cast<AsioLoop*>(self)->context.run();
        return nullptr;
    }
};

}  // namespace

ScaleFigure measureAsio(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"asio", events, delayMs};
    ScaleRun run(events, delayMs, window);
    AsioLoop loop;
    std::vector<AsioEvent> timers;  // after the loop: they go before its context does
    timers.reserve(events);         // each stays where it is: its handler holds it
    const Nanoseconds setStart = monotonicNow();
    for (ScaleEvent& event : run.events()) {
        event.start = monotonicNow();
        timers.push_back(AsioEvent{asio::steady_timer(loop.context), event});
        timers.back().armForNextTick();
    }
    figure.setAllMs = msSince(setStart);
    pthread_t thread{};
    const bool started = startTickingThread(thread, &AsioLoop::body, &loop);
    measureThenKill(figure, run, started, [&] {
        loop.context.stop();
        if (started) pthread_join(thread, nullptr);
        timers.clear();
    });
    return figure;
}

}  // namespace bench
