// TMMTimer on the real service: it ticks, stops at once, and leaves no period begun.
#include "TickLog.h"
#include "TimerOnService.h"

#include <MMTimer.h>
#include <OtherTicks.h>
#include <platform/MessageBoxPresenter.h>
#include <platform/TimerServiceState.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using test::TickCounter;

TEST(TimerOnServiceTest, TicksAtDelayOneStopsAtOnceAndEndsItsPeriods) {
    platform::setMessageBoxPresenter(&test::failOnBox);
    const auto periodsBefore = platform::timerBegunPeriods();

    TickCounter counter;
    auto timer = std::make_unique<TMMTimer>();
    timer->FOnTimer = TClosure<>::Bind<&TickCounter::Tick>(&counter);
    timer->SetResolution(1);
    timer->FInterval = 1;
    const Clock::time_point start = Clock::now();
    timer->SetEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return counter.ticks >= 1000; }));
    EXPECT_GE(Clock::now() - start, 999ms);  // never ahead of the schedule

    timer->SetEnabled(false);
    const long stoppedAt = counter.ticks;

    // Let the service run another event well past the stopped one's next due times.
    ASSERT_TRUE(test::waitForOtherTicks(20));
    EXPECT_EQ(counter.ticks, stoppedAt);

    timer->SetResolution(7);
    timer->SetEnabled(true);
    timer.reset();  // destroyed while running
    EXPECT_EQ(platform::timerBegunPeriods(), periodsBefore);
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);
    platform::setMessageBoxPresenter(nullptr);
}

}  // namespace
