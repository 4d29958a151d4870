// Waiting in tests: for a condition, with a deadline long enough for any machine,
// never for a fixed time.
#pragma once

#include <chrono>
#include <thread>

namespace test {

using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds kGenerousDeadline{30};

// Polls until the condition holds; false if the deadline passed first. A condition
// that costs another process work may ask to be polled less often.
template <class Condition>
bool waitUntil(const Condition& condition, Clock::duration deadline = kGenerousDeadline,
               Clock::duration interval = std::chrono::milliseconds(1)) {
    const Clock::time_point giveUp = Clock::now() + deadline;
    while (!condition()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace test
