// The resolution on the real service: whether each tick waits out its due time on the
// clock (0) or shares a wake-up with ticks due close to it (1 and more), ticks of all
// events come in order of due time, none early and none lost; and a kill made while the
// thread waits out its margin for another event works as ever.
#include "TickLog.h"

#include <mmsystem.h>
#include <platform/TimerServiceState.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

void CALLBACK ignore(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

// Periodic events of one delay, set an even share of it apart. Each call's start lies
// between the clock read before it and the one after it, so each tick's due time lies
// in a known span, and so does the number of ticks of every other event due before it.
template <int kEventCount>
class PhasedEvents {
public:
    static constexpr int kEvents = kEventCount;
    static constexpr auto kDelay = 4ms;

    struct Event {
        PhasedEvents* all = nullptr;
        UINT id = 0;
        Clock::time_point before, after;
        std::atomic<bool> set{false};  // before and after are written
        std::atomic<std::int64_t> ticks{0};
    };

    explicit PhasedEvents(const std::array<UINT, kEvents>& resolutions) {
        const Clock::time_point first = Clock::now() + 2ms;
        for (int i = 0; i < kEvents; ++i) {
            Event& event = events_[static_cast<std::size_t>(i)];
            event.all = this;
            std::this_thread::sleep_until(first + i * kDelay / kEvents);
            event.before = Clock::now();
            event.id = timeSetEvent(static_cast<UINT>(kDelay / 1ms), resolutions[static_cast<std::size_t>(i)],
                                    &tick, reinterpret_cast<DWORD_PTR>(&event), TIME_PERIODIC);
            event.after = Clock::now();
            event.set.store(true);
        }
    }

    // A test that leaves early, by a failed ASSERT, leaves the events set: they must not
    // tick into this once it is gone.
    ~PhasedEvents() {
        if (killing_.exchange(true)) return;  // killAll has killed them
        for (const Event& event : events_) {
            if (event.id != 0) timeKillEvent(event.id);
        }
    }

    bool allSet() const {
        for (const Event& event : events_) {
            if (event.id == 0) return false;
        }
        return true;
    }

    // Every event has delivered `wanted` ticks and, at one moment, every tick due
    // longer ago than `allowance`: a lost tick would stay missing for ever.
    bool waitForTicks(std::int64_t wanted, Clock::duration allowance) {
        return waitUntil([&] {
            const Clock::time_point now = Clock::now();
            for (const Event& event : events_) {
                const std::int64_t ticks = event.ticks.load();
                if (ticks < wanted || ticks < dueBefore(event.after, now - allowance)) return false;
            }
            return true;
        });
    }

    // Kills every event; what the callbacks wrote is then the test's to read. The
    // events killed first stop ticking while the others go on: no more checks.
    void killAll() {
        killing_.store(true);
        for (Event& event : events_) EXPECT_EQ(timeKillEvent(event.id), TIMERR_NOERROR);
    }

    const std::string& firstFault() const { return firstFault_; }

private:
    // How many ticks of a schedule that starts at start are due before time.
    static std::int64_t dueBefore(Clock::time_point start, Clock::time_point time) {
        if (time <= start) return 0;
        return (time - start - 1ns) / kDelay;
    }

    static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        const Clock::time_point now = Clock::now();
        Event& event = *reinterpret_cast<Event*>(user);
        const std::int64_t k = event.ticks.fetch_add(1) + 1;
        event.all->check(event, k, now);
    }

    // On the service thread, one callback at a time.
    void check(const Event& event, std::int64_t k, Clock::time_point now) {
        if (!firstFault_.empty() || killing_.load() || !event.set.load()) return;
        std::ostringstream fault;
        const Clock::time_point earliestDue = event.before + k * kDelay;
        const Clock::time_point latestDue = event.after + k * kDelay;
        if (now < earliestDue) {
            fault << "event " << index(event) << "'s tick " << k << " came "
                  << (earliestDue - now) / 1ns << " ns early";
        }
        // The ticks due before this one have all come, and none due after it.
        for (const Event& other : events_) {
            // One not set yet has no ticks, and no due times to check them against.
            if (&other == &event || !other.set.load() || !fault.str().empty()) continue;
            const std::int64_t least = dueBefore(other.after, earliestDue);
            const std::int64_t most = dueBefore(other.before, latestDue);
            const std::int64_t ticks = other.ticks.load();
            if (ticks < least || ticks > most) {
                fault << "at event " << index(event) << "'s tick " << k << ", event "
                      << index(other) << " had delivered " << ticks << " ticks, not " << least
                      << ".." << most;
            }
        }
        firstFault_ = fault.str();
    }

    int index(const Event& event) const { return static_cast<int>(&event - events_.data()); }

    std::array<Event, kEvents> events_;
    std::atomic<bool> killing_{false};
    std::string firstFault_;  // written by callbacks only
};

TEST(ResolutionTest, TenEventsAPhaseApartTickInOrderOfDueTimeNoneEarlyNoneLost) {
    using PhasedEvents = PhasedEvents<10>;
    struct Case {
        const char* what;
        std::array<UINT, PhasedEvents::kEvents> resolutions;
    };
    for (const Case& c : {Case{"resolution 0: each waits out its due time", {}},
                          Case{"resolution 1: shared wake-ups", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                          Case{"resolution 5, more than the delay", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
                          Case{"0, 1 and 5 mixed", {0, 1, 5, 5, 0, 1, 1, 5, 0, 5}}}) {
        SCOPED_TRACE(c.what);
        PhasedEvents events(c.resolutions);
        ASSERT_TRUE(events.allSet());
        EXPECT_TRUE(events.waitForTicks(100, 3 * PhasedEvents::kDelay + 5ms));
        events.killAll();
        EXPECT_EQ(events.firstFault(), "");
    }
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);
}

// Resolution-0 ticks 40 us apart, closer than the margin of a virtual machine: the
// clock-wait budget runs out and comes back again and again, and beyond it the ticks
// share wake-ups. Through every change between the two, the ticks of all events keep
// their order, none early, none lost. (A hundred events, not more: every tick checks
// every other event, which the sanitizer builds make slow enough that more would be
// beyond what one thread can deliver, and the ticks dropped after such a backlog would
// count as lost.)
TEST(ResolutionTest, ResolutionZeroTicksBeyondTheClockWaitBudgetKeepTheirOrderNoneEarlyNoneLost) {
    using PhasedEvents = PhasedEvents<100>;
    PhasedEvents events(std::array<UINT, PhasedEvents::kEvents>{});
    ASSERT_TRUE(events.allSet());
    EXPECT_TRUE(events.waitForTicks(100, 3 * PhasedEvents::kDelay + 20ms));
    events.killAll();
    EXPECT_EQ(events.firstFault(), "");
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);
}

// While a resolution-0 event ticks at delay 1, the thread waits out its margin before
// nearly every tick. Meanwhile other threads set and kill events: one-shot events at
// resolution 0 killed shortly before they are due (some while the thread waits for
// them on the clock) and idle ones. A kill that found its event is never followed by a
// tick of it (nor is a callback of it still running), and the ticking event goes on.
TEST(ResolutionTest, SetsAndKillsGoOnWhileTheThreadWaitsOutItsMargin) {
    TickLog steady;
    const UINT steadyId = timeSetEvent(1, 0, &TickLog::record, steady.user(), TIME_PERIODIC);
    const KillAtExit killSteady(steadyId);
    ASSERT_NE(steadyId, 0u);
    ASSERT_TRUE(steady.waitFor(10));

    struct Target {
        std::atomic<bool> killReturned{false};
        std::atomic<int> ticksAfterKill{0};
        static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
            auto* self = reinterpret_cast<Target*>(user);
            if (self->killReturned.load()) self->ticksAfterKill.fetch_add(1);
        }
    };
    constexpr int kThreads = 2;
    constexpr int kRounds = 150;
    std::vector<Target> targets(kThreads * kRounds);
    std::atomic<int> killedInTime{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                Target& target = targets[static_cast<std::size_t>(t * kRounds + round)];
                const Clock::time_point set = Clock::now();
                const UINT id = timeSetEvent(2, 0, &Target::tick, reinterpret_cast<DWORD_PTR>(&target),
                                             TIME_ONESHOT);
                const UINT idle = timeSetEvent(1'000'000, 0, &ignore, 0, TIME_ONESHOT);
                if (id == 0 || idle == 0) ++failures;
                // Kill from 100 us before the due time on, by 1 us steps over the rounds.
                const Clock::time_point killAt = set + 2ms - 100us + (round % 100) * 1us;
                while (Clock::now() < killAt) {
                }
                if (timeKillEvent(id) == TIMERR_NOERROR) ++killedInTime;
                target.killReturned.store(true);
                if (timeKillEvent(idle) != TIMERR_NOERROR) ++failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    const std::size_t before = steady.size();
    EXPECT_TRUE(steady.waitFor(before + 10));  // past every one-shot's due time
    EXPECT_EQ(timeKillEvent(steadyId), TIMERR_NOERROR);
    EXPECT_EQ(failures.load(), 0);
    for (const Target& target : targets) EXPECT_EQ(target.ticksAfterKill.load(), 0);
    // Most kills come before the due time; that they may is what this is about.
    EXPECT_GT(killedInTime.load(), 0);
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);
}

}  // namespace
