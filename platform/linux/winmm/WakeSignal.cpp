#include "WakeSignal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace platform::timer_service {

namespace {

std::uint32_t* address(std::atomic<std::uint32_t>& word) {
    return reinterpret_cast<std::uint32_t*>(&word);
}

}  // namespace

void WakeSignal::sleep(std::uint32_t generation, std::optional<Clock::time_point> due) {
    timespec until{};
    if (due) {
        const auto since = due->time_since_epoch().count();  // steady_clock is CLOCK_MONOTONIC
        until = {static_cast<time_t>(since / 1'000'000'000), static_cast<long>(since % 1'000'000'000)};
    }
    // FUTEX_WAIT_BITSET takes an absolute time on CLOCK_MONOTONIC, so a late wake-up never
    // shifts the due time. Any result (timeout, EAGAIN, EINTR, a wake) sends the caller
    // back to look at the heap.
    syscall(SYS_futex, address(word_), FUTEX_WAIT_BITSET_PRIVATE, generation,
            due ? &until : nullptr, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void WakeSignal::notify() {
    word_.fetch_add(1, std::memory_order_release);
    syscall(SYS_futex, address(word_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void WakeSignal::notifyAll() {
    word_.fetch_add(1, std::memory_order_release);
    syscall(SYS_futex, address(word_), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

}  // namespace platform::timer_service
