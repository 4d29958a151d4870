// The ticking path allocates nothing: once its events are set, the service thread
// delivers their ticks without the heap, whether each tick waits out its due time on the
// clock (resolution 0) or ticks share wake-ups (1), for one event and for several of
// different delays, and TMMTimer's tick on top of it as well. The service thread's
// allocations are counted from before the events are set, so that one made when the
// thread first meets them counts too.
#include "CountedAllocation.h"
#include "TimerOnService.h"

#include <MMTimer.h>
#include <WaitUntil.h>
#include <mmsystem.h>
#include <platform/MessageBoxPresenter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

using test::TickCounter;

constexpr long kTicks = 200;  // of every event, while counting

void CALLBACK countTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    reinterpret_cast<std::atomic<long>*>(user)->fetch_add(1);
}

// The service thread starts with the first event; what it sets up once then is not a
// tick's.
bool startServiceThread() {
    std::atomic<long> ticks{0};
    const UINT id = timeSetEvent(1, 0, &countTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_ONESHOT);
    return id != 0 && test::waitUntil([&] { return ticks > 0; });
}

TEST(TickAllocationTest, TheServiceThreadAllocatesNothingWhileItTicks) {
    ASSERT_TRUE(startServiceThread());
    struct Case {
        const char* what;
        std::size_t events;
        UINT resolution;
    };
    const Case cases[] = {
        {"one event at resolution 0", 1, 0},
        {"one event at resolution 1", 1, 1},
        {"ten events of delays 1 to 3 ms at resolution 0", 10, 0},
        {"ten events of delays 1 to 3 ms at resolution 1", 10, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::vector<std::atomic<long>> ticks(each.events);
        std::vector<UINT> ids;
        startCountingOtherThreads();
        for (std::size_t event = 0; event < each.events; ++event) {
            ids.push_back(timeSetEvent(1 + static_cast<UINT>(event % 3), each.resolution, &countTick,
                                       reinterpret_cast<DWORD_PTR>(&ticks[event]),
                                       TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
        }
        const bool allSet = std::find(ids.begin(), ids.end(), 0u) == ids.end();
        const bool ticked = allSet && test::waitUntil([&] {
            return std::all_of(ticks.begin(), ticks.end(), [](const std::atomic<long>& t) { return t >= kTicks; });
        });
        const std::uint64_t allocations = stopCountingOtherThreads();
        for (const UINT id : ids) {
            if (id != 0) timeKillEvent(id);
        }
        EXPECT_TRUE(allSet);
        EXPECT_TRUE(ticked);
        EXPECT_EQ(allocations, 0u);
    }
}

TEST(TickAllocationTest, TMMTimerAllocatesNothingWhileItTicks) {
    ASSERT_TRUE(startServiceThread());
    platform::setMessageBoxPresenter(&test::failOnBox);
    TickCounter counter;
    TMMTimer timer;  // after what its ticks use, so that it stops first
    timer.FOnTimer = TClosure<>::Bind<&TickCounter::Tick>(&counter);
    timer.SetResolution(1);
    timer.FInterval = 1;
    startCountingOtherThreads();
    timer.SetEnabled(true);
    const bool ticked = test::waitUntil([&] { return counter.ticks >= kTicks; });
    const std::uint64_t allocations = stopCountingOtherThreads();
    timer.SetEnabled(false);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(allocations, 0u);
    platform::setMessageBoxPresenter(nullptr);
}

}  // namespace
