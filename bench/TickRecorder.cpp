/*
 * Records how late each tick comes and lets another thread wait for the last one. The start must
 * be set before ticks arrive; the ticking thread then calls record(), which fills storage sized in
 * advance. CPU time and allocations are taken between the first and last wanted ticks, and their
 * getters return nothing until the recording is complete.
 */
#include "TickRecorder.h"

#include "AllocationCounter.h"

#include <sched.h>

#include <chrono>

namespace bench {

TickRecorder::TickRecorder(std::size_t ticks, Nanoseconds delay)
    : delay_(delay), lateness_(ticks, 0) {}

bool TickRecorder::record() noexcept {
    const Nanoseconds now = monotonicNow();
    const std::size_t wanted = lateness_.size();
    // Only the ticking thread writes count_; the release pairs with recorded().
    const std::size_t k = count_.load(std::memory_order_relaxed) + 1;
    if (k > wanted) return true;
    // Tick k is due k delays after the start, so lateness does not add up from tick to tick. With
    // a 1 ms delay, tick 3 arriving 3.2 ms after the start is 200,000 ns late.
    lateness_[k - 1] = now - (start_ + static_cast<Nanoseconds>(k) * delay_);
    count_.store(k, std::memory_order_release);

    if (k == 1) {
        policy_ = sched_getscheduler(0);
        sched_param param{};
        if (sched_getparam(0, &param) == 0) priority_ = param.sched_priority;
        cpuAtFirst_ = threadCpuNow();
        allocations::startCountingHere();
    }
    if (k < wanted) return false;

    allocations_ = allocations::stopCountingHere();
    cpuAtLast_ = threadCpuNow();
    lastTickAt_ = now;
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the waiter's
        // check and its sleep.
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    doneChanged_.notify_all();
    return true;
}

bool TickRecorder::waitUntilDone(Nanoseconds deadline) {
    std::unique_lock lock(mutex_);
    const auto until = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline));
    return doneChanged_.wait_until(lock, until, [this] { return done_; });
}

std::optional<Nanoseconds> TickRecorder::cpu() const {
    if (!completed()) return std::nullopt;
    return cpuAtLast_ - cpuAtFirst_;
}

std::optional<std::uint64_t> TickRecorder::allocations() const {
    if (!completed()) return std::nullopt;
    return allocations_;
}

}  // namespace bench
