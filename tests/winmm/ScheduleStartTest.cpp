// Where an event's schedule starts: when the call to timeSetEvent starts, not somewhere
// inside it. A call made slow on purpose shows the difference in the order of ticks,
// which no lateness moves.
#include "SlowAllocation.h"
#include "TickLog.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

namespace {

TEST(ScheduleStartTest, AnEventsScheduleStartsWhenTheCallStarts) {
    TickLog log;
    // Due 600 ms after its call.
    const UINT later = timeSetEvent(600, 0, &TickLog::record, log.user(), TIME_ONESHOT);
    ASSERT_NE(later, 0u);

    // Called just after, due 400 ms after its call starts, and the call takes 400 ms: so
    // due first, and set before the other is due. Counted from anywhere after the slow
    // part, it would be due last. Each holds by 200 ms, which no stall of a loaded
    // machine takes from it.
    slowNextAllocation(400ms);
    const UINT sooner = timeSetEvent(400, 0, &TickLog::record, log.user(), TIME_ONESHOT);
    slowNextAllocation(0ms);
    ASSERT_NE(sooner, 0u);

    ASSERT_TRUE(log.waitFor(2));
    const std::vector<Tick> ticks = log.ticks();
    EXPECT_EQ(ticks[0].id, sooner);
    EXPECT_EQ(ticks[1].id, later);
}

}  // namespace
