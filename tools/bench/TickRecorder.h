// What one timer under test delivers: the lateness of each of its first N ticks against
// the ideal schedule start + k * delay, what the ticking thread spent between the first
// of them and the last, and how many ticks it delivered in all by the end of the run.
//
// record() runs on the ticking thread and neither locks nor allocates, except at the Nth
// tick, which wakes the thread that waits. The owner sets the start before the timer can
// tick (or the ticking thread sets it itself before its first wait).
#pragma once

#include "Platform.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace bench {

class TickRecorder {
public:
    TickRecorder(std::size_t ticks, Nanoseconds delay);

    TickRecorder(const TickRecorder&) = delete;
    TickRecorder& operator=(const TickRecorder&) = delete;

    // The schedule's start, and how long the call that started the timer took: the
    // timer fixed its own start somewhere within that call.
    void setStart(Nanoseconds start) { start_ = start; }
    void setStartCallTook(Nanoseconds took) { startCallTook_ = took; }

    // One tick. Ticks after the Nth are only counted.
    void record() noexcept;

    // Waits until the Nth tick, or twice the schedule and a second more, so that a stalled
    // timer ends the run instead of hanging it; true if the Nth tick came.
    bool waitUntilDone();

    // Waits until the schedule's Nth due time has passed and then a grace period in which
    // a late tick still comes, and marks the end of the run. The owner stops the timer
    // right after this.
    void settle();

    // Read these once the timer has stopped.
    std::size_t wanted() const { return lateness_.size(); }
    std::size_t recorded() const { return std::min(delivered(), wanted()); }
    std::size_t delivered() const { return count_.load(std::memory_order_acquire); }
    bool completed() const { return recorded() == wanted(); }
    Nanoseconds delay() const { return delay_; }
    Nanoseconds start() const { return start_; }
    Nanoseconds startCallTook() const { return startCallTook_; }
    Nanoseconds endedAt() const { return endedAt_; }
    // Lateness of tick k + 1 at index k, for the ticks recorded.
    const std::vector<Nanoseconds>& lateness() const { return lateness_; }
    // Between the first tick and the last, on the ticking thread; empty when the last
    // tick never came.
    std::optional<Nanoseconds> cpu() const;
    // The ticking thread's scheduling class, as of the first tick.
    const ThreadClass& threadClass() const { return threadClass_; }

private:
    const Nanoseconds delay_;
    Nanoseconds start_ = 0;
    Nanoseconds startCallTook_ = 0;
    std::vector<Nanoseconds> lateness_;  // sized up front: recording never allocates
    std::atomic<std::size_t> count_{0};
    Nanoseconds cpuAtFirst_ = 0;
    Nanoseconds cpuAtLast_ = 0;
    Nanoseconds lastTickAt_ = 0;
    Nanoseconds endedAt_ = 0;
    ThreadClass threadClass_;

    std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
};

}  // namespace bench
