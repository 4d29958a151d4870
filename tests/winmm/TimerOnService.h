// What the tests of TMMTimer on the real service share: a tick counter its FOnTimer
// can bind, and a box presenter that fails the test, since a box there means that the
// service refused the timer.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace test {

struct TickCounter {
    void Tick() { ticks.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<long> ticks{0};
};

inline int failOnBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    ADD_FAILURE() << "unexpected box: " << caption << ": " << text;
    return IDOK;
}

}  // namespace test
