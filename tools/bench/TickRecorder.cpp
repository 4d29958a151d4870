#include "TickRecorder.h"

#include <chrono>
#include <thread>

namespace bench {

TickRecorder::TickRecorder(std::size_t ticks, Nanoseconds delay)
    : delay_(delay), lateness_(ticks, 0) {}

void TickRecorder::record() noexcept {
    const Nanoseconds now = monotonicNow();
    const std::size_t wanted = lateness_.size();
    // Only the ticking thread writes count_; the release pairs with delivered().
    const std::size_t k = count_.load(std::memory_order_relaxed) + 1;
    if (k > wanted) {
        count_.store(k, std::memory_order_release);
        return;
    }
    lateness_[k - 1] = now - (start_ + static_cast<Nanoseconds>(k) * delay_);
    count_.store(k, std::memory_order_release);

    if (k == 1) {
        threadClass_ = currentThreadClass();
        cpuAtFirst_ = threadCpuNow();
    }
    if (k < wanted) return;

    cpuAtLast_ = threadCpuNow();
    lastTickAt_ = now;
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    doneChanged_.notify_all();
}

namespace {

// The same instant on the standard library's steady clock, which need not share the
// monotonic clock's origin.
std::chrono::steady_clock::time_point onSteadyClock(Nanoseconds time) {
    return std::chrono::steady_clock::now() + std::chrono::nanoseconds(time - monotonicNow());
}

}  // namespace

bool TickRecorder::waitUntilDone() {
    const Nanoseconds planned = static_cast<Nanoseconds>(wanted()) * delay_;
    const auto until = onSteadyClock(start_ + 2 * planned + 1'000'000'000);
    std::unique_lock lock(mutex_);
    return doneChanged_.wait_until(lock, until, [this] { return done_; });
}

void TickRecorder::settle() {
    // Long enough for a tick that a short stall held back; a dropped tick never comes.
    const Nanoseconds grace = 100'000'000 + 2 * delay_;
    const Nanoseconds lastDue = start_ + static_cast<Nanoseconds>(wanted()) * delay_;
    if (completed()) {
        const Nanoseconds until = std::max(lastTickAt_, lastDue) + grace;
        std::this_thread::sleep_until(onSteadyClock(until));
    }
    endedAt_ = monotonicNow();
}

std::optional<Nanoseconds> TickRecorder::cpu() const {
    if (!completed()) return std::nullopt;
    return cpuAtLast_ - cpuAtFirst_;
}

}  // namespace bench
