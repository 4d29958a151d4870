// Which ticks share a wake-up, and when it comes: the heap's visit in order of due time,
// the plan made from it, the estimate of recent lateness that the plan takes, and the
// budget that bounds waiting on the clock.
#include "ClockWaitBudget.h"
#include "DeadlineHeap.h"
#include "WakeLateness.h"
#include "WakePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::timer_service::Clock;
using platform::timer_service::ClockWaitBudget;
using platform::timer_service::DeadlineHeap;
using platform::timer_service::kLeastMargin;
using platform::timer_service::kMostMargin;
using platform::timer_service::margin;
using platform::timer_service::planWake;
using platform::timer_service::TimerEvent;
using platform::timer_service::WakeLateness;
using platform::timer_service::WakePlan;

// Due times and expected wake-ups are offsets from this fixed instant, so no result depends on
// when the test runs.
constexpr Clock::time_point kT{100s};

// Events on a heap, as the scheduler keeps them.
class Events {
public:
    // Takes the due time as an offset from kT. The order of the calls matters: it sets the
    // serials, which decide between equal due times.
    void add(Clock::duration due, std::chrono::nanoseconds resolution,
             std::chrono::nanoseconds period = 1ms, bool periodic = true) {
        TimerEvent& event = events_.emplace_back();
        event.due = kT + due;
        event.resolution = resolution;
        event.period = period;
        event.periodic = periodic;
        // Read after emplace_back, so serials start at 1 and rise with each event added.
        event.serial = events_.size();
        // Pushed only once its fields are set, since the heap orders by them. The heap gets a
        // pointer into the deque, whose emplace_back leaves earlier elements where they are; a
        // growing vector would move them.
        heap_.push(&event);
    }
    DeadlineHeap& heap() { return heap_; }

private:
    std::deque<TimerEvent> events_;  // stable addresses
    DeadlineHeap heap_;
};

TEST(DeadlineHeapTest, VisitsEventsInOrderOfDueTimeAndStopsWhenTold) {
    std::vector<int> dues(200);
    // Gives 0, 0, 1, 1 up to 99, 99: each due time twice, so that the serial has ties to break.
    for (int i = 0; i < 200; ++i) dues[static_cast<std::size_t>(i)] = i / 2;  // ties too
    // The fixed seed makes a failing order come up again on the next run.
    std::shuffle(dues.begin(), dues.end(), std::mt19937(7));
    Events events;
    for (const int due : dues) events.add(std::chrono::microseconds(due), 1ms);

    std::vector<const TimerEvent*> seen;
    events.heap().visitInOrder([&](const TimerEvent& event) {
        seen.push_back(&event);
        return true;
    });
    // An assertion that ends the test, because front() below needs a visit that saw something.
    ASSERT_EQ(seen.size(), dues.size());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        // Equal due times in the order set, as the scheduler runs them.
        EXPECT_TRUE(seen[i - 1]->due < seen[i]->due ||
                    (seen[i - 1]->due == seen[i]->due && seen[i - 1]->serial < seen[i]->serial));
    }
    EXPECT_EQ(seen.front(), events.heap().top());

    std::size_t visits = 0;
    // The visitor returns true for visits 1 to 4 and false on the fifth, which has itself been
    // counted by then: hence 5.
    events.heap().visitInOrder([&](const TimerEvent&) { return ++visits < 5; });
    EXPECT_EQ(visits, 5u);
}

// One case for planWake: the ticks on the heap, the lateness to allow for, and the plan expected.
// Tick::due and wakeAt are offsets from kT.
struct Given {
    struct Tick {
        Clock::duration due;
        std::chrono::nanoseconds resolution;
        std::chrono::nanoseconds period;
    };
    const char* what;
    std::vector<Tick> ticks;
    std::chrono::nanoseconds lateness;
    Clock::duration wakeAt;
    bool onTheClock;
};

TEST(WakePlanTest, TicksDueWithinTheTightestResolutionShareOneWakeUpNeverEarly) {
    // A tick can be held back by its resolution less the lateness, and by less than its period.
    // With ten ticks and 50 us of lateness the first allows 1000 - 50 = 950 us, so the one at 900
    // us still joins; with 150 us the limit is 850 us and 800 us is the last. In the mixed case
    // the tick at 1 ms sets the limit, 1000 + 950 = 1950 us, which leaves out 2100 us though the
    // first tick would allow 4950 us.
    const std::vector<Given> cases = {
        {"one event at resolution 1: at its due time", {{0us, 1ms, 1ms}}, 50us, 0us, false},
        {"ten events at 1 kHz a phase apart, resolution 1: one wake-up for all ten",
         {{0us, 1ms, 1ms}, {100us, 1ms, 1ms}, {200us, 1ms, 1ms}, {300us, 1ms, 1ms},
          {400us, 1ms, 1ms}, {500us, 1ms, 1ms}, {600us, 1ms, 1ms}, {700us, 1ms, 1ms},
          {800us, 1ms, 1ms}, {900us, 1ms, 1ms}},
         50us, 900us, false},
        {"the lateness keeps the first tick within its resolution",
         {{0us, 1ms, 1ms}, {100us, 1ms, 1ms}, {800us, 1ms, 1ms}, {900us, 1ms, 1ms}},
         150us, 800us, false},
        {"a lateness that uses up the resolution shares nothing",
         {{0us, 1ms, 1ms}, {100us, 1ms, 1ms}}, 1ms, 0us, false},
        {"the tightest resolution among them decides",
         {{0us, 5ms, 10ms}, {1ms, 1ms, 10ms}, {1900us, 5ms, 10ms}, {2100us, 5ms, 10ms}},
         50us, 1900us, false},
        {"never an event's next tick as well: less than a period late",
         {{0us, 5ms, 1ms}, {999us, 5ms, 1ms}, {1ms, 5ms, 10ms}}, 50us, 999us, false},
        {"resolution 0 alone: on the clock at its due time", {{0us, 0ms, 1ms}}, 50us, 0us, true},
        {"resolution 0 ends a group and takes its wake-up",
         {{0us, 5ms, 10ms}, {300us, 0ms, 10ms}, {400us, 5ms, 10ms}}, 50us, 300us, true},
        {"ticks due with a resolution-0 tick still share its wake-up",
         {{0us, 0ms, 10ms}, {0us, 5ms, 10ms}, {1us, 5ms, 10ms}}, 50us, 0us, true},
        {"resolution 0 first: nothing later joins", {{0us, 0ms, 1ms}, {1us, 5ms, 1ms}}, 50us, 0us, true},
    };
    for (const Given& given : cases) {
        SCOPED_TRACE(given.what);
        Events events;
        for (const Given::Tick& tick : given.ticks) events.add(tick.due, tick.resolution, tick.period);
        const WakePlan plan = planWake(events.heap(), given.lateness);
        EXPECT_EQ(plan.at - kT, given.wakeAt);
        EXPECT_EQ(plan.onTheClock, given.onTheClock);
        // Whatever it takes, the wake-up holds no tick back beyond what it allows.
        for (const Given::Tick& tick : given.ticks) {
            // A tick due after the wake-up is left for a later one, so the bounds below don't
            // apply to it.
            if (kT + tick.due > plan.at) continue;
            // With resolution 0 and 50 us of lateness the difference is -50 us; the floor of zero
            // turns that into no holding back at all.
            EXPECT_LE(plan.at - (kT + tick.due),
                      std::max(tick.resolution - given.lateness, std::chrono::nanoseconds{0}));
            // Strictly less: a tick held back a whole period would fall together with its own next
            // one.
            EXPECT_LT(plan.at - (kT + tick.due), tick.period);
        }
    }
}

TEST(WakePlanTest, AOneShotEventIsHeldBackByLessThanItsDelay) {
    Events events;
    // For a one-shot event the period field carries its delay, here 2 ms. Waking at 1500 us keeps
    // it under that; waking at 2500 us would not.
    events.add(0us, 1'000'000ms, 2ms, false);  // the largest resolution there is
    events.add(1500us, 1ms, 1ms);
    events.add(2500us, 1ms, 1ms);
    EXPECT_EQ(planWake(events.heap(), 50us).at - kT, 1500us);
}

TEST(WakeLatenessTest, FollowsRecentWakeUpsIgnoringAFewStallsWithinItsBounds) {
    WakeLateness lateness;
    EXPECT_EQ(lateness.recent(), WakeLateness::kAtFirst);

    // Each of these loops adds kSamples values, so what is expected after it rests on that loop
    // alone. Here i % 11 is 0 for 0, 11, 22, 33, 44 and 55.
    for (std::size_t i = 0; i < WakeLateness::kSamples; ++i) lateness.add(i % 11 == 0 ? 5ms : 30us);
    EXPECT_EQ(lateness.recent(), 30us);  // six stalls in 64 move no 75th percentile
    EXPECT_EQ(margin(lateness.recent()), 30us);

    for (std::size_t i = 0; i < WakeLateness::kSamples; ++i) lateness.add(2ms);  // a loaded machine
    EXPECT_EQ(lateness.recent(), 2ms);
    // recent() reports the full 2 ms; it is margin() that caps it.
    EXPECT_EQ(margin(lateness.recent()), kMostMargin);

    // A wake-up before its time counts as no lateness: recent() gives 0, not -1 us, and margin()
    // then raises that to its least.
    for (std::size_t i = 0; i < WakeLateness::kSamples; ++i) lateness.add(-1us);  // and a quiet one
    EXPECT_EQ(lateness.recent(), 0us);
    EXPECT_EQ(margin(lateness.recent()), kLeastMargin);
}

TEST(ClockWaitBudgetTest, WaitsOnTheClockTakeAtMostAQuarterOfTheTime) {
    ClockWaitBudget budget;
    Clock::time_point now = kT;
    EXPECT_EQ(budget.available(now), ClockWaitBudget::kMost);  // saved up before the first

    // Waits of 100 us asked for every 100 us: over a second, a quarter of it is granted.
    std::chrono::nanoseconds spent{0};
    // 10,000 steps of 100 us make the one second that the bounds below are worked out for.
    for (int i = 0; i < 10'000; ++i, now += 100us) {
        // The grant can be shorter than the wait asked for, even zero, and only what was granted
        // is spent.
        const std::chrono::nanoseconds granted = std::min<std::chrono::nanoseconds>(100us, budget.available(now));
        budget.spend(granted);
        spent += granted;
    }
    const std::chrono::nanoseconds quarter = std::chrono::nanoseconds{1s} / ClockWaitBudget::kShare;
    // The upper bound adds kMost because the budget starts full: those savings can be spent on top
    // of the second's share.
    EXPECT_LE(spent, quarter + ClockWaitBudget::kMost);
    EXPECT_GE(spent, quarter);

    // One event at 1 kHz with the largest margin is never cut short.
    for (int i = 0; i < 1000; ++i) {
        // The clock runs on from the loop above, so this starts from what those waits left, not
        // from a full budget.
        now += 1ms;
        EXPECT_GE(budget.available(now), kMostMargin);
        budget.spend(kMostMargin);
    }
    // An idle hour saves up no more than kMost, so a long rest can't pay for a long stretch of
    // waiting.
    EXPECT_EQ(budget.available(now + 1h), ClockWaitBudget::kMost);
}

}  // namespace
