// The scale section's thread per event: each tick a wake-up of its own (ScalePeers.h).
#include "linux/DeadlineTicks.h"
#include "linux/ScalePeers.h"

#include <platform/TimingThread.h>

namespace bench {

namespace {

// One thread of the peer: sleeps until each due time start + k * delay, then ticks.
struct PeerThread {
    ScaleEvent* event = nullptr;
    const std::atomic<bool>* stop = nullptr;
    pthread_t thread{};

    static void* body(void* self) {
        auto& peer = *static_cast<PeerThread*>(self);
        platform::becomeTimingThread();
        for (std::uint64_t k = 1;; ++k) {
            sleepUntil(peer.event->due(k));
            if (peer.stop->load(std::memory_order_relaxed)) return nullptr;
            ScaleRun::tick(*peer.event);
        }
    }
};

}  // namespace

ScaleFigure measureThreadPerEvent(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"thread per event", events, delayMs};
    figure.processCpu = true;
    if (events * (1000 / delayMs) > kMostPeerWakeUpsPerSecond) return figure;
    ScaleRun run(events, delayMs, window);
    std::atomic<bool> stop{false};
    std::vector<PeerThread> threads(events);
    std::size_t started = 0;
    const Nanoseconds setStart = monotonicNow();
    for (; started < events; ++started) {
        PeerThread& peer = threads[started];
        peer = {&run.events()[started], &stop, {}};
        peer.event->start = monotonicNow();
        if (!startTickingThread(peer.thread, &PeerThread::body, &peer)) break;
    }
    figure.setAllMs = msSince(setStart);
    measureThenKill(figure, run, started == events, [&] {
        stop.store(true);
        for (std::size_t i = 0; i < started; ++i) pthread_join(threads[i].thread, nullptr);
    });
    return figure;
}

}  // namespace bench
