// Waiting on ticks of another event of winmm: a check that a stopped timer stays still
// waits for time to pass this way, as long as a given number of another's periods.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <WaitUntil.h>

#include <atomic>

namespace test {

// Sets an event of delay 1 and waits until it has ticked count times, running
// meanwhile() between looks; false after a generous deadline.
template <class Meanwhile>
bool waitForOtherTicks(int count, Meanwhile meanwhile) {
    static std::atomic<int> ticks;
    ticks = 0;
    struct Count {
        static void CALLBACK tick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { ++ticks; }
    };
    const UINT id = timeSetEvent(1, 1, &Count::tick, 0, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    if (id == 0) return false;
    const bool ticked = test::waitUntil([&] {
        meanwhile();
        return ticks >= count;
    });
    timeKillEvent(id);
    return ticked;
}

inline bool waitForOtherTicks(int count) {
    return waitForOtherTicks(count, [] {});
}

}  // namespace test
