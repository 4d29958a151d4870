// TMMTimer on the real winmm: the device's range and the clamping to it, ticks at the
// delay, a stop after which no tick comes, and a destruction that waits for the tick
// running on the service's thread (TIME_KILL_SYNCHRONOUS). No box may show.
#include "BoxWatcher.h"
#include "OtherTicks.h"

#include <MMTimer.h>
#include <WaitUntil.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>

namespace {

using namespace std::chrono_literals;
using test::Clock;
using test::waitUntil;

struct Counter {
    void Tick() { ticks.fetch_add(1); }
    std::atomic<long> ticks{0};
};

class MMTimerOnWinmmTest : public ::testing::Test {
protected:
    void SetUp() override { test::takeBoxes(); }
    void TearDown() override { EXPECT_TRUE(test::takeBoxes().empty()) << "a box showed"; }
};

TEST_F(MMTimerOnWinmmTest, TakesTheDevicesRangeAndClampsEveryResolutionToIt) {
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    ASSERT_GE(caps.wPeriodMin, 1u);
    ASSERT_GT(caps.wPeriodMax, caps.wPeriodMin + 1);

    TMMTimer timer;
    EXPECT_EQ(timer.TimeCaps().wPeriodMin, caps.wPeriodMin);
    EXPECT_EQ(timer.TimeCaps().wPeriodMax, caps.wPeriodMax);
    EXPECT_EQ(timer.Resolution(), 5u);

    constexpr UINT kLargest = std::numeric_limits<UINT>::max();
    const struct {
        UINT value;
        UINT resolution;
    } cases[] = {{0, caps.wPeriodMin},          {caps.wPeriodMin, caps.wPeriodMin},
                 {caps.wPeriodMin + 1, caps.wPeriodMin + 1}, {caps.wPeriodMax, caps.wPeriodMax},
                 {caps.wPeriodMax + 1, caps.wPeriodMax},     {kLargest, caps.wPeriodMax}};
    for (const auto& c : cases) {
        timer.SetResolution(c.value);
        EXPECT_EQ(timer.Resolution(), c.resolution) << "SetResolution(" << c.value << ")";
    }
}

TEST_F(MMTimerOnWinmmTest, TicksAtTheDelayAndNoMoreOnceStopped) {
    Counter counter;
    TMMTimer timer;
    timer.FOnTimer = TClosure<>::Bind<&Counter::Tick>(&counter);
    timer.SetResolution(1);
    timer.FInterval = 5;
    const Clock::time_point start = Clock::now();
    timer.SetEnabled(true);
    ASSERT_NE(timer.TimerID(), 0u);
    ASSERT_TRUE(waitUntil([&] { return counter.ticks >= 100; }));
    // The hundredth tick is due at 500 ms; winmm under Wine delivers some a little early.
    EXPECT_GE(Clock::now() - start, 490ms);

    timer.SetEnabled(false);
    EXPECT_EQ(timer.TimerID(), 0u);
    const long stopped = counter.ticks;
    ASSERT_TRUE(test::waitForOtherTicks(50));  // ten of the stopped event's periods
    EXPECT_EQ(counter.ticks, stopped);
}

// A slow tick, which notes whether it ran or started after its timer was destroyed.
struct SlowTick {
    void Tick() {
        if (destroyed) ++afterDestruction;
        running = true;
        Sleep(20);
        if (destroyed) ++afterDestruction;
        running = false;
    }
    std::atomic<bool> running{false};
    std::atomic<bool> destroyed{false};
    std::atomic<int> afterDestruction{0};
};

TEST_F(MMTimerOnWinmmTest, DestroyingWhileATickRunsWaitsForIt) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        SlowTick slow;
        auto timer = std::make_unique<TMMTimer>();
        timer->FOnTimer = TClosure<>::Bind<&SlowTick::Tick>(&slow);
        timer->SetResolution(1);
        timer->FInterval = 1;
        timer->SetEnabled(true);
        ASSERT_TRUE(waitUntil([&] { return slow.running.load(); }));
        timer.reset();
        slow.destroyed = true;
        EXPECT_FALSE(slow.running);
        ASSERT_TRUE(test::waitForOtherTicks(30));
        EXPECT_EQ(slow.afterDestruction, 0);
    }
}

}  // namespace
