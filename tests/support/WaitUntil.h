// Waiting in tests: for a condition, with a deadline long enough for any machine,
// never for a fixed time.
#pragma once

#include <chrono>
#include <thread>

namespace test {

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds kGenerousDeadline{30};

// Polls until the condition holds; false if the deadline passed first.
template <class Condition>
bool waitUntil(const Condition& condition, Clock::duration deadline = kGenerousDeadline) {
    const Clock::time_point giveUp = Clock::now() + deadline;
    while (!condition()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test
