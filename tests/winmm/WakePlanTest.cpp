// Which ticks share a wake-up, and when it comes: the heap that gives the ticks in order
// of due time, the plan of one wake-up made from it, the estimate of recent lateness that
// the plan takes, and the budget that bounds waiting on the clock.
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
using platform::timer_service::allowance;
using platform::timer_service::Clock;
using platform::timer_service::ClockWaitBudget;
using platform::timer_service::DeadlineHeap;
using platform::timer_service::kLeastMargin;
using platform::timer_service::kMostMargin;
using platform::timer_service::margin;
using platform::timer_service::holdUsOf;
using platform::timer_service::planWakeUp;
using platform::timer_service::TimerEvent;
using platform::timer_service::WakeLateness;
using platform::timer_service::WakePlan;

constexpr Clock::time_point kT{100s};

// Events on a heap, as the scheduler keeps them.
class Events {
public:
    TimerEvent& add(Clock::duration due, std::chrono::nanoseconds resolution,
                    std::chrono::nanoseconds period = 1ms, bool periodic = true) {
        TimerEvent& event = events_.emplace_back();
        event.due = kT + due;
        event.resolution = resolution;
        event.period = period;
        event.periodic = periodic;
        event.serial = events_.size();
        event.holdUs = holdUsOf(resolution, period);
        heap_.makeRoomFor(events_.size());
        heap_.push(&event);
        return event;
    }
    DeadlineHeap& heap() { return heap_; }

    WakePlan plan(std::chrono::nanoseconds lateness, bool clockWaits) {
        return planWakeUp(heap_, lateness, clockWaits, stack_);
    }

    // The ticks due by the plan's time, taken from the heap in the order it gives them.
    std::vector<const TimerEvent*> delivered(const WakePlan& plan) {
        std::vector<const TimerEvent*> ticks;
        while (!heap_.empty() && heap_.topDue() <= plan.at) ticks.push_back(heap_.popTop());
        return ticks;
    }

private:
    std::deque<TimerEvent> events_;  // stable addresses
    DeadlineHeap heap_;
    std::vector<std::uint32_t> stack_;
};

bool inOrder(const TimerEvent* a, const TimerEvent* b) {
    return a->due < b->due || (a->due == b->due && a->serial < b->serial);
}

TEST(DeadlineHeapTest, GivesEventsInOrderOfDueTimeWhateverIsRemovedOrMovedOnTheWay) {
    std::vector<int> dues(200);
    for (int i = 0; i < 200; ++i) dues[static_cast<std::size_t>(i)] = i / 2;  // ties too
    std::shuffle(dues.begin(), dues.end(), std::mt19937(7));
    Events events;
    std::vector<TimerEvent*> added;
    for (const int due : dues) added.push_back(&events.add(std::chrono::microseconds(due), 1ms));
    // Every third one removed, from wherever it stands.
    for (std::size_t i = 0; i < added.size(); i += 3) events.heap().remove(added[i]);

    // Those due in the first 30 us move on once, as a tick's event does, to 100 us later.
    std::vector<const TimerEvent*> seen;
    while (!events.heap().empty()) {
        TimerEvent* const top = events.heap().top();
        if (top->due < kT + 30us) {
            top->due += 100us;
            events.heap().moveTop();
        } else {
            seen.push_back(events.heap().popTop());
        }
    }
    ASSERT_EQ(seen.size(), added.size() - (added.size() + 2) / 3);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        // Equal due times in the order set, as the scheduler runs them.
        EXPECT_TRUE(inOrder(seen[i - 1], seen[i]));
    }
}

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
    bool clockWaits = true;
};

TEST(WakePlanTest, TicksDueWithinEveryTakenTicksAllowanceShareOneWakeUpNeverEarly) {
    const std::vector<Given> cases = {
        {"one event at resolution 1: at its due time", {{0us, 1ms, 1ms}}, 50us, 0us, false},
        {"ten events at 1 kHz a phase apart, resolution 1: five to a wake-up, within half a period",
         {{0us, 1ms, 1ms}, {100us, 1ms, 1ms}, {200us, 1ms, 1ms}, {300us, 1ms, 1ms},
          {400us, 1ms, 1ms}, {500us, 1ms, 1ms}, {600us, 1ms, 1ms}, {700us, 1ms, 1ms},
          {800us, 1ms, 1ms}, {900us, 1ms, 1ms}},
         50us, 400us, false},
        {"the lateness keeps the first tick within its allowance",
         {{0us, 1ms, 1ms}, {100us, 1ms, 1ms}, {400us, 1ms, 1ms}, {900us, 1ms, 1ms}},
         150us, 100us, false},
        {"a lateness that uses up the allowance shares nothing",
         {{0us, 1ms, 1ms}, {100us, 1ms, 1ms}}, 1ms, 0us, false},
        {"the tightest allowance among them decides",
         {{0us, 5ms, 10ms}, {1ms, 1ms, 10ms}, {1900us, 5ms, 10ms}, {2100us, 5ms, 10ms}},
         50us, 1900us, false},
        {"a resolution beyond the period holds a tick half a period less the lateness",
         {{0us, 5ms, 1ms}, {450us, 5ms, 10ms}, {451us, 5ms, 10ms}}, 50us, 450us, false},
        {"an event at resolution 1 is not held for a resolution-0 tick due 964 us after it",
         {{0us, 1ms, 1ms}, {964us, 0ms, 1ms}}, 36us, 0us, false},
        {"resolution 0 alone: on the clock at its due time", {{0us, 0ms, 1ms}}, 50us, 0us, true},
        {"resolution 0 ends a group and takes its wake-up",
         {{0us, 5ms, 10ms}, {300us, 0ms, 10ms}, {400us, 5ms, 10ms}}, 50us, 300us, true},
        {"ticks due with a resolution-0 tick still share its wake-up",
         {{0us, 0ms, 10ms}, {0us, 5ms, 10ms}, {1us, 5ms, 10ms}}, 50us, 0us, true},
        {"resolution 0 first: nothing later joins", {{0us, 0ms, 1ms}, {1us, 5ms, 1ms}}, 50us, 0us, true},
        {"beyond the clock-wait budget, resolution 0 shares wake-ups as resolution 1 does",
         {{0us, 0ms, 1ms}, {100us, 0ms, 1ms}, {200us, 0ms, 1ms}, {300us, 0ms, 1ms},
          {400us, 0ms, 1ms}, {500us, 0ms, 1ms}},
         50us, 400us, false, false},
    };
    for (const Given& given : cases) {
        SCOPED_TRACE(given.what);
        Events events;
        std::vector<const TimerEvent*> added;
        for (const Given::Tick& tick : given.ticks) added.push_back(&events.add(tick.due, tick.resolution, tick.period));
        const WakePlan plan = events.plan(given.lateness, given.clockWaits);
        EXPECT_EQ(plan.at - kT, given.wakeAt);
        EXPECT_EQ(plan.onTheClock, given.onTheClock);

        // The wake-up takes the ticks due by it, in order, and leaves the rest; none is
        // held beyond what it allows, nor by half its period.
        const std::vector<const TimerEvent*> group = events.delivered(plan);
        std::vector<const TimerEvent*> dueByThen;
        for (const TimerEvent* event : added) {
            if (event->due <= plan.at) dueByThen.push_back(event);
        }
        std::sort(dueByThen.begin(), dueByThen.end(), inOrder);
        EXPECT_EQ(group, dueByThen);
        EXPECT_EQ(events.heap().size(), added.size() - group.size());
        for (const TimerEvent* event : group) {
            if (plan.onTheClock) continue;  // held by nothing: due with the resolution-0 tick
            EXPECT_LE(plan.at - event->due, allowance(*event, given.lateness));
            EXPECT_LT(plan.at - event->due, event->period / 2);
        }
    }
}

TEST(WakePlanTest, AOneShotEventIsHeldBackByLessThanHalfItsDelay) {
    Events events;
    events.add(0us, 1'000'000ms, 2ms, false);  // the largest resolution there is
    events.add(900us, 1ms, 1ms);
    events.add(1000us, 1ms, 1ms);
    EXPECT_EQ(events.plan(50us, true).at - kT, 900us);
}

// The 75th percentile of the samples, exactly: what the estimate stands for.
std::chrono::nanoseconds exactPercentile(std::vector<std::chrono::nanoseconds> samples) {
    for (auto& sample : samples) sample = std::max(sample, 0ns);
    const auto rank = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() * WakeLateness::kPercentile / 100);
    std::nth_element(samples.begin(), rank, samples.end());
    return *rank;
}

// Never below the percentile, and above it by at most an eighth (or, below a
// microsecond, by the microsecond).
void expectCloseAbove(std::chrono::nanoseconds estimate, std::chrono::nanoseconds exact) {
    EXPECT_GE(estimate, exact);
    EXPECT_LE(estimate, std::max(exact + exact / WakeLateness::kStepsPerOctave, 1024ns));
}

TEST(WakeLatenessTest, FollowsRecentWakeUpsIgnoringAFewStallsWithinItsBounds) {
    WakeLateness lateness;
    EXPECT_EQ(lateness.recent(), WakeLateness::kAtFirst);

    for (std::size_t i = 0; i < WakeLateness::kSamples; ++i) lateness.add(i % 11 == 0 ? 5ms : 30us);
    expectCloseAbove(lateness.recent(), 30us);  // six stalls in 64 move no 75th percentile
    expectCloseAbove(margin(lateness.recent()), 30us);

    for (std::size_t i = 0; i < WakeLateness::kSamples; ++i) lateness.add(2ms);  // a loaded machine
    expectCloseAbove(lateness.recent(), 2ms);
    EXPECT_EQ(margin(lateness.recent()), kMostMargin);

    for (std::size_t i = 0; i < WakeLateness::kSamples; ++i) lateness.add(-1us);  // and a quiet one
    EXPECT_EQ(lateness.recent(), 0us);
    EXPECT_EQ(margin(lateness.recent()), kLeastMargin);

    for (std::size_t i = 0; i < WakeLateness::kSamples; ++i) lateness.add(10s);  // a stalled one
    EXPECT_EQ(lateness.recent(), WakeLateness::kLargest);
}

TEST(WakeLatenessTest, EstimatesThePercentileOfTheLastSamplesAsTheyComeAndGo) {
    struct Spread {
        const char* what;
        std::chrono::nanoseconds low, high;
    };
    for (const Spread& spread : {Spread{"below a microsecond", 0ns, 1us}, Spread{"a quiet machine", 1us, 20us},
                                 Spread{"a virtual one", 10us, 300us}, Spread{"a loaded one", 100us, 30ms}}) {
        SCOPED_TRACE(spread.what);
        std::mt19937 random(11);
        std::uniform_int_distribution<std::int64_t> value(spread.low.count(), spread.high.count());
        WakeLateness lateness;
        std::deque<std::chrono::nanoseconds> window;
        for (int i = 0; i < 1000; ++i) {
            const std::chrono::nanoseconds sample{value(random)};
            lateness.add(sample);
            window.push_back(sample);
            if (window.size() > WakeLateness::kSamples) window.pop_front();
            if (i % 7 != 0) continue;  // asked now and then, as the plan does
            SCOPED_TRACE(i);
            expectCloseAbove(lateness.recent(), exactPercentile({window.begin(), window.end()}));
        }
    }
}

// The thread as the scheduler drives the budget: every 100 us it wakes, delivers, and
// then waits on the clock until the next if the budget grants it, else sleeps; the
// kernel's part of a sleep shows only in the CPU clock, read now and then.
struct SimulatedThread {
    std::chrono::nanoseconds delivering;  // awake, each 100 us
    std::chrono::nanoseconds sleeping;    // the kernel's CPU time for a sleep and its wake-up

    ClockWaitBudget budget;
    Clock::time_point now = kT;
    std::chrono::nanoseconds cpu{0}, unavoidable{0};

    void run(int steps) {
        budget.wokeAt(now);
        bool slept = false;
        for (int i = 0; i < steps; ++i) {
            const std::chrono::nanoseconds kernel = slept ? sleeping : 0us;
            cpu += kernel + delivering;
            unavoidable += kernel + delivering;
            now += delivering;
            budget.awakeUntil(now);
            if (budget.wantsCpuTime(now)) budget.corrected(now, cpu);
            const std::chrono::nanoseconds clockWait = 100us - delivering;
            slept = budget.available() < clockWait;
            if (!slept) cpu += clockWait;
            now += clockWait;
            if (slept) budget.wokeAt(now);
        }
    }
};

TEST(ClockWaitBudgetTest, TheThreadTakesAtMostAQuarterOfACore) {
    struct Case {
        const char* what;
        std::chrono::nanoseconds delivering, sleeping;
    };
    for (const Case& each : {Case{"waits on the clock alone", 0us, 0us}, Case{"some delivering too", 10us, 0us},
                             Case{"sleeps that cost CPU time of their own", 0us, 15us},
                             Case{"delivering takes more than the share", 30us, 0us}}) {
        SCOPED_TRACE(each.what);
        SimulatedThread thread{each.delivering, each.sleeping, {}};
        thread.run(100'000);  // ten seconds
        const auto share = (thread.now - kT) / ClockWaitBudget::kShare;
        // Within the budget's savings and a reading of the CPU clock's worth of lag.
        const auto slack = ClockWaitBudget::kMost + ClockWaitBudget::kCpuReadEvery;
        EXPECT_LE(thread.cpu, std::max<std::chrono::nanoseconds>(share, thread.unavoidable) + slack);
        if (thread.unavoidable >= share) {
            EXPECT_LE(thread.cpu - thread.unavoidable, slack) << "clock waits beyond what was saved";
        } else {
            EXPECT_GE(thread.cpu, share - slack);
        }
    }
}

TEST(ClockWaitBudgetTest, OneEventAt1kHzWithTheLargestMarginIsNeverCutShort) {
    ClockWaitBudget budget;
    Clock::time_point now = kT;
    std::chrono::nanoseconds cpu{0};
    for (int i = 0; i < 1000; ++i) {
        budget.wokeAt(now);
        cpu += 15us;  // the kernel's part and planning
        budget.awakeUntil(now + 10us);
        if (budget.wantsCpuTime(now + 10us)) budget.corrected(now + 10us, cpu);
        EXPECT_GE(budget.available(), kMostMargin);
        cpu += kMostMargin + 20us;  // waited on the clock, delivered
        budget.awakeUntil(now + 10us + kMostMargin + 20us);
        now += 1ms;
    }
    budget.wokeAt(now + 1h);
    budget.awakeUntil(now + 1h);  // idle: all saved again
    EXPECT_EQ(budget.available(), ClockWaitBudget::kMost);
}

TEST(ClockWaitBudgetTest, WhatTheThreadTookWhileNothingNeededTheBudgetIsNotSpent) {
    ClockWaitBudget budget;
    budget.wokeAt(kT);
    budget.awakeUntil(kT);
    budget.corrected(kT, 0ms);
    budget.restart();
    // Delivering at resolution 1 for a while, then a resolution-0 event.
    budget.wokeAt(kT + 20ms);
    budget.awakeUntil(kT + 20ms);
    budget.corrected(kT + 20ms, 15ms);
    EXPECT_EQ(budget.available(), ClockWaitBudget::kMost);
    budget.awakeUntil(kT + 21ms);  // and now counted
    EXPECT_EQ(budget.available(), ClockWaitBudget::kMost - 1ms + 1ms / ClockWaitBudget::kShare);
}

}  // namespace
