// The scale section's bare heap: the least that one thread for all events can do
// (ScalePeers.h).
#include "linux/DeadlineTicks.h"
#include "linux/ScalePeers.h"

#include <platform/TimingThread.h>

#include <functional>
#include <queue>
#include <utility>

namespace bench {

namespace {

// (due time, event) pairs, earliest first.
struct BareHeap {
    ScaleRun* run = nullptr;
    std::atomic<bool> stop{false};

    static void* body(void* self) {
        auto& heap = *static_cast<BareHeap*>(self);
        platform::becomeTimingThread();
        using Deadline = std::pair<Nanoseconds, std::size_t>;
        // The smallest pair is on top: the earliest due time, and on a tie the lower index.
        std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines;
        std::vector<ScaleEvent>& events = heap.run->events();
        for (std::size_t i = 0; i < events.size(); ++i) deadlines.push({events[i].start + events[i].delay, i});
        Nanoseconds now = monotonicNow();
        // A stop set during a sleep is seen only once that sleep ends.
        while (!heap.stop.load(std::memory_order_relaxed)) {
            const Deadline next = deadlines.top();
            // The clock is read again only after a sleep, so events already due tick back to back.
            if (next.first > now) {
                sleepUntil(next.first);
                now = monotonicNow();
                continue;
            }
            deadlines.pop();
            ScaleRun::tick(events[next.second]);
            // Counts from the due time, not from now: at a 10 ms delay, a tick due at 20 ms but
            // run at 23 ms is followed by one due at 30 ms, so lateness does not add up.
            deadlines.push({next.first + events[next.second].delay, next.second});
        }
        return nullptr;
    }
};

}  // namespace

ScaleFigure measureBareHeap(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"bare heap", events, delayMs};
    ScaleRun run(events, delayMs, window);
    BareHeap heap{&run, {}};
    const Nanoseconds setStart = monotonicNow();
    // Written before the thread exists, so body() reads the starts without a lock.
    for (ScaleEvent& event : run.events()) event.start = monotonicNow();
    figure.setAllMs = msSince(setStart);
    pthread_t thread{};
    const bool started = startTickingThread(thread, &BareHeap::body, &heap);
    measureThenKill(figure, run, started, [&] {
        heap.stop.store(true);
        // The thread uses heap and run, which live in this frame, so it must end first.
        if (started) pthread_join(thread, nullptr);
    });
    return figure;
}

}  // namespace bench
