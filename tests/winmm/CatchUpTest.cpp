// The catch-up bound, exactly: after a tick starts late, how many ticks of the event
// come back to back, and where its schedule goes on.
#include "CatchUp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

using namespace std::chrono_literals;
using platform::timer_service::Clock;
using platform::timer_service::kMaxOverdueTicks;
using platform::timer_service::nextDue;

struct Stall {
    std::chrono::nanoseconds period;
    std::chrono::nanoseconds lateness;  // of the tick that starts late
    std::int64_t backToBack;           // ticks due by then that the event delivers
};

TEST(CatchUpTest, ATickThatStartsLateBringsAtMostAHundredOverdueOnesAndTheGridHolds) {
    static_assert(kMaxOverdueTicks == 100);
    for (const Stall& stall : {Stall{1ms, 0ns, 1},
                               Stall{1ms, 999us, 1},
                               Stall{1ms, 1ms, 2},
                               Stall{1ms, 100ms, 101},
                               Stall{1ms, 101ms, 101},
                               Stall{1ms, 2s, 101},  // the tick due and 100 kept
                               Stall{1ms, 24h, 101},
                               Stall{1'000'000ms, 3'000'000ms, 4}}) {
        SCOPED_TRACE(testing::Message() << stall.period.count() << " ns late by "
                                        << stall.lateness.count() << " ns");
        const Clock::time_point first{10s};
        const Clock::time_point now = first + stall.lateness;
        // The service runs every tick due by now at once, the late one first.
        std::int64_t delivered = 1;
        Clock::time_point due = nextDue(first, stall.period, now);
        while (due <= now) {
            ++delivered;
            due = nextDue(due, stall.period, now);
        }
        EXPECT_EQ(delivered, stall.backToBack);
        EXPECT_EQ((due - first) % stall.period, 0ns);  // still on the grid
        EXPECT_GT(due, now);
        EXPECT_LE(due - now, stall.period);            // the next one after the burst
    }
}

}  // namespace
