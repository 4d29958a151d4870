// The real timer service: its range and refusals, the schedule of its ticks, and
// what a kill promises.
#include "TickLog.h"

#include <OtherTicks.h>
#include <mmsystem.h>
#include <platform/TimerServiceState.h>

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>

namespace {

void CALLBACK ignore(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

TEST(TimerServiceTest, ReportsItsRangeAndRefusesBadArguments) {
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(caps.wPeriodMax, 1'000'000u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
    EXPECT_EQ(timeGetDevCaps(&caps, 7), TIMERR_NOCANDO);
    EXPECT_EQ(timeGetDevCaps(&caps, 16), TIMERR_NOCANDO);

    struct Refused {
        UINT delay;
        LPTIMECALLBACK callback;
        UINT flags;
    };
    for (const Refused& refused : {Refused{0, &ignore, TIME_PERIODIC},
                                   Refused{1'000'001, &ignore, TIME_PERIODIC},
                                   Refused{10, nullptr, TIME_PERIODIC},
                                   Refused{10, &ignore, 2},
                                   Refused{10, &ignore, 0x10 | TIME_PERIODIC},
                                   Refused{10, &ignore, 0x200 | TIME_PERIODIC}}) {
        EXPECT_EQ(timeSetEvent(refused.delay, 1, refused.callback, 0, refused.flags), 0u)
            << "delay " << refused.delay << ", flags " << refused.flags;
    }
    EXPECT_EQ(timeKillEvent(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeKillEvent(123456), TIMERR_NOCANDO);
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);
}

TEST(TimerServiceTest, AcceptsTheSynchronousKillFlagWithEitherKind) {
    for (const UINT flags : {TIME_ONESHOT | TIME_KILL_SYNCHRONOUS,
                             TIME_PERIODIC | TIME_KILL_SYNCHRONOUS}) {
        SCOPED_TRACE(flags);
        const bool periodic = (flags & TIME_PERIODIC) != 0;
        TickLog log;
        const UINT id = timeSetEvent(1, 0, &TickLog::record, log.user(), flags);
        const KillAtExit killAtExit(id);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(log.waitFor(periodic ? 3 : 1));
        // A one-shot event is gone once it has fired; a periodic one lives until killed.
        EXPECT_EQ(timeKillEvent(id), periodic ? TIMERR_NOERROR : TIMERR_NOCANDO);
    }
}

TEST(TimerServiceTest, CountsBegunPeriodsPerValueAndRefusesUnmatchedEnds) {
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(1'000'001), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(3), TIMERR_NOCANDO);

    ASSERT_EQ(timeBeginPeriod(3), TIMERR_NOERROR);
    ASSERT_EQ(timeBeginPeriod(3), TIMERR_NOERROR);
    ASSERT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    ASSERT_EQ(timeBeginPeriod(1'000'000), TIMERR_NOERROR);
    EXPECT_EQ(platform::timerBegunPeriods(),
              (std::map<UINT, unsigned>{{1, 1}, {3, 2}, {1'000'000, 1}}));

    EXPECT_EQ(timeEndPeriod(3), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(3), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(3), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1'000'000), TIMERR_NOERROR);
    EXPECT_TRUE(platform::timerBegunPeriods().empty());
}

TEST(TimerServiceTest, PeriodicTicksCarryTheirValuesAndAreNeverEarly) {
    TickLog log;
    constexpr auto delay = 2ms;
    const std::uint64_t deliveredBefore = platform::timerTicksDelivered();
    const Clock::time_point start = Clock::now();
    const UINT id = timeSetEvent(2, 0, &TickLog::record, log.user(), TIME_PERIODIC);
    const KillAtExit killAtExit(id);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(log.waitFor(50));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);

    const std::vector<Tick> ticks = log.ticks();
    EXPECT_EQ(platform::timerTicksDelivered() - deliveredBefore, ticks.size());
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ticks[k].id, id);
        EXPECT_EQ(std::tie(ticks[k].message, ticks[k].reserved1, ticks[k].reserved2),
                  std::make_tuple(0u, DWORD_PTR{0}, DWORD_PTR{0}));
        EXPECT_NE(ticks[k].thread, std::this_thread::get_id());
        EXPECT_GE(ticks[k].time, start + static_cast<int>(k + 1) * delay);
    }
}

TEST(TimerServiceTest, AOneShotEventFiresOnceAndIsGone) {
    TickLog log;
    const UINT id = timeSetEvent(1, 0, &TickLog::record, log.user(), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(log.waitFor(1));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);

    // A later periodic event runs on past the one-shot's due time: it never fired again.
    TickLog later;
    const UINT other = timeSetEvent(1, 0, &TickLog::record, later.user(), TIME_PERIODIC);
    const KillAtExit killOther(other);
    ASSERT_TRUE(later.waitFor(5));
    timeKillEvent(other);
    EXPECT_EQ(log.size(), 1u);
}

TEST(TimerServiceTest, AnEventDueFirstWakesTheServiceFromALongerSleep) {
    const UINT far = timeSetEvent(1'000'000, 0, &ignore, 0, TIME_ONESHOT);
    ASSERT_NE(far, 0u);
    // Once this has fired, the service thread goes to sleep toward the far event.
    TickLog marker;
    ASSERT_NE(timeSetEvent(1, 0, &TickLog::record, marker.user(), TIME_ONESHOT), 0u);
    ASSERT_TRUE(marker.waitFor(1));

    // Without a wake-up this would wait for the far event, long past waitFor's deadline.
    TickLog log;
    ASSERT_NE(timeSetEvent(1, 0, &TickLog::record, log.user(), TIME_ONESHOT), 0u);
    EXPECT_TRUE(log.waitFor(1));
    EXPECT_EQ(timeKillEvent(far), TIMERR_NOERROR);
}

TEST(TimerServiceTest, CallbacksRunOneAtATimeOnOneThreadInOrderOfDueTime) {
    // A call that starts the service's thread takes longer than the half millisecond
    // that the ties below allow between the two schedules' starts: start it first.
    TickLog warmUp;
    ASSERT_NE(timeSetEvent(1, 0, &TickLog::record, warmUp.user(), TIME_ONESHOT), 0u);
    ASSERT_TRUE(warmUp.waitFor(1));

    TickLog log;
    const UINT every3 = timeSetEvent(3, 0, &TickLog::record, log.user(), TIME_PERIODIC);
    const UINT every5 = timeSetEvent(5, 0, &TickLog::record, log.user(), TIME_PERIODIC);
    const KillAtExit kill3(every3), kill5(every5);
    ASSERT_TRUE(log.waitFor(24));
    timeKillEvent(every3);
    timeKillEvent(every5);

    // Due times k * 3 and k * 5 ms; at a common multiple the earlier-set event is due
    // first, since it started first.
    std::vector<std::pair<int, UINT>> due;
    for (int k = 1; k <= 40; ++k) {
        due.emplace_back(3 * k * 2, every3);  // halves of a millisecond break the tie
        due.emplace_back(5 * k * 2 + 1, every5);
    }
    std::sort(due.begin(), due.end());

    const std::vector<Tick> ticks = log.ticks();
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(ticks[i].id, due[i].second) << "tick " << i;
        EXPECT_EQ(ticks[i].thread, ticks[0].thread);
    }
}

// One callback stalls for a while; the ticks that fell due meanwhile follow at once,
// and the schedule after them stays where it was.
struct Staller {
    static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        auto* self = reinterpret_cast<Staller*>(user);
        if (self->log.size() == 0) {
            std::this_thread::sleep_for(self->stall);
            self->resumed = Clock::now();
        }
        self->log.add({0, 0, 0, 0, Clock::now(), {}});
    }
    DWORD_PTR user() { return reinterpret_cast<DWORD_PTR>(this); }

    std::chrono::milliseconds stall;
    Clock::time_point resumed;
    TickLog log;
};

TEST(TimerServiceTest, TicksMissedDuringAStallFollowAtOnceWithoutMovingTheSchedule) {
    Staller staller{250ms, {}, {}};
    const UINT id = timeSetEvent(100, 0, &Staller::tick, staller.user(), TIME_PERIODIC);
    const KillAtExit killAtExit(id);
    ASSERT_TRUE(staller.log.waitFor(4));
    timeKillEvent(id);

    // Ticks 2 and 3 fell due during the stall. A schedule that restarted from the late
    // tick would hold tick 2 back a whole period.
    const std::vector<Tick> ticks = staller.log.ticks();
    EXPECT_LT(ticks[1].time - staller.resumed, 100ms);
    EXPECT_LT(ticks[2].time - staller.resumed, 100ms);
}

TEST(TimerServiceTest, AStallLongerThanTheBacklogDropsTheOldestTicks) {
    Staller staller{300ms, {}, {}};
    const UINT id = timeSetEvent(1, 0, &Staller::tick, staller.user(), TIME_PERIODIC);
    const KillAtExit killAtExit(id);
    ASSERT_TRUE(staller.log.waitFor(110));
    timeKillEvent(id);
    const Clock::time_point killed = Clock::now();

    // At most: the stalled tick, the one that found the backlog, 100 kept overdue ones,
    // and one for each period since the stall ended. Never the 300 of the whole stall.
    const auto sinceResumed = (killed - staller.resumed) / 1ms;
    EXPECT_LE(staller.log.size(), static_cast<std::size_t>(103 + sinceResumed));
}

// A callback that takes a while. Its event may be gone while it runs: a one-shot event
// leaves as it fires, and a periodic one may kill itself first thing. A kill from
// elsewhere must wait for it all the same.
struct Outliver {
    static void CALLBACK tick(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        auto* self = reinterpret_cast<Outliver*>(user);
        if (self->killsItself) timeKillEvent(id);
        self->entered.store(true);
        std::this_thread::sleep_for(50ms);  // widens the window a kill could slip through
        *self->payload += 1;                // freed by the test right after the kill
        self->returned.store(true);
    }
    bool killsItself = false;
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};
    int* payload = new int(0);
};

TEST(TimerServiceTest, KillWaitsForARunningCallbackBeforeReturning) {
    auto outliver = std::make_unique<Outliver>();
    const UINT id = timeSetEvent(1, 0, &Outliver::tick, reinterpret_cast<DWORD_PTR>(outliver.get()),
                                 TIME_PERIODIC);
    const KillAtExit killAtExit(id);
    ASSERT_TRUE(waitUntil([&] { return outliver->entered.load(); }));
    ASSERT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(*outliver->payload, 1);
    delete outliver->payload;
    outliver.reset();
}

TEST(TimerServiceTest, KillWaitsForARunningCallbackEvenWhenItsEventIsGone) {
    struct Case {
        const char* what;
        UINT flags;
        bool killsItself;
    };
    for (const Case& c : {Case{"a one-shot event", TIME_ONESHOT, false},
                          Case{"a periodic event that killed itself", TIME_PERIODIC, true}}) {
        SCOPED_TRACE(c.what);
        auto outliver = std::make_unique<Outliver>();
        outliver->killsItself = c.killsItself;
        const UINT id = timeSetEvent(1, 0, &Outliver::tick,
                                     reinterpret_cast<DWORD_PTR>(outliver.get()), c.flags);
        const KillAtExit killAtExit(id);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(waitUntil([&] { return outliver->entered.load(); }));
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);  // no such event any more...
        EXPECT_TRUE(outliver->returned.load());        // ...and yet its callback is over
        delete outliver->payload;
    }
}

TEST(TimerServiceTest, KillFromInsideItsOwnCallbackReturnsAtOnce) {
    struct SelfKiller {
        static void CALLBACK tick(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
            auto* self = reinterpret_cast<SelfKiller*>(user);
            self->result = timeKillEvent(id);
            self->log.add({id, 0, 0, 0, Clock::now(), {}});
        }
        MMRESULT result = TIMERR_NOCANDO;
        TickLog log;
    } killer;
    ASSERT_NE(timeSetEvent(1, 0, &SelfKiller::tick, reinterpret_cast<DWORD_PTR>(&killer),
                           TIME_PERIODIC),
              0u);
    ASSERT_TRUE(killer.log.waitFor(1));

    // The service goes on past the killed event's next due times without it.
    ASSERT_TRUE(test::waitForOtherTicks(10));
    EXPECT_EQ(killer.result, TIMERR_NOERROR);
    EXPECT_EQ(killer.log.size(), 1u);
}

TEST(TimerServiceTest, AThreadThatACallbackCreatesStartsInTheNormalClass) {
    struct Probe {
        static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
            auto* self = reinterpret_cast<Probe*>(user);
            self->service = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
            std::thread([self] { self->created = sched_getscheduler(0); }).join();
            self->done.store(true);
        }
        int service = -1;
        int created = -1;
        std::atomic<bool> done{false};
    } probe;
    ASSERT_NE(timeSetEvent(1, 0, &Probe::tick, reinterpret_cast<DWORD_PTR>(&probe), TIME_ONESHOT),
              0u);
    ASSERT_TRUE(waitUntil([&] { return probe.done.load(); }));
    if (probe.service != SCHED_FIFO) {
        GTEST_SKIP() << "the service thread is in the normal class: this process may not take "
                        "the real-time class (that needs CAP_SYS_NICE or RLIMIT_RTPRIO above 0), "
                        "so there is no class to pass on";
    }
    EXPECT_EQ(probe.created, SCHED_OTHER);
}

TEST(TimerServiceTest, AThousandEventsTickAtOnceWithDistinctIdentifiers) {
    constexpr int kEvents = 1000;
    struct Seen {
        static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
            auto* flag = reinterpret_cast<std::atomic<bool>*>(user);
            flag->store(true);
        }
    };
    auto seen = std::make_unique<std::atomic<bool>[]>(kEvents);
    std::set<UINT> ids;
    for (int i = 0; i < kEvents; ++i) {
        const UINT id = timeSetEvent(1 + static_cast<UINT>(i % 7), 0, &Seen::tick,
                                     reinterpret_cast<DWORD_PTR>(&seen[i]), TIME_PERIODIC);
        ASSERT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(platform::timerLiveEventCount(), static_cast<std::size_t>(kEvents));

    for (int i = 0; i < kEvents; ++i) {
        ASSERT_TRUE(waitUntil([&] { return seen[i].load(); })) << "event " << i << " never ticked";
    }
    for (const UINT id : ids) EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);
}

// Exiting with events set: the service stops before the statics that were there when
// it started are destroyed, so no callback meets a destroyed object.
struct Guard {
    std::atomic<bool> alive{true};
    ~Guard() { alive = false; }
};

void CALLBACK touchGuard(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    if (!reinterpret_cast<Guard*>(user)->alive) std::abort();
}

TEST(TimerServiceDeathTest, TheProcessExitsCleanlyWithEventsStillSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static Guard guard;
            for (int i = 0; i < 50; ++i)
                timeSetEvent(1, 0, &touchGuard, reinterpret_cast<DWORD_PTR>(&guard), TIME_PERIODIC);
            std::this_thread::sleep_for(20ms);  // let the events run before exiting
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TimerServiceDeathTest, AnExceptionThatEscapesACallbackEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Thrower {
        static void CALLBACK tick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
            throw std::runtime_error("escapes the callback");
        }
    };
    EXPECT_DEATH(
        {
            timeSetEvent(1, 0, &Thrower::tick, 0, TIME_ONESHOT);
            std::this_thread::sleep_for(kGenerousDeadline);
        },
        "");
}

}  // namespace
