// The real timer service: its range and refusals, the schedule of its ticks, and
// what a kill promises.
#include "TickLog.h"

#include <ChildProcess.h>
#include <OtherTicks.h>
#include <mmsystem.h>
#include <platform/TimerServiceState.h>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// Events whose calls to timeSetEvent are timed from outside: each schedule's start lies
// between the clock read before its call and the one after, so each tick's due time
// lies in a known span, however long a call took on a loaded machine.
struct TimedEvent {
    UINT id = 0;
    Clock::duration delay{};
    Clock::time_point before, after;
};

TEST(TimerServiceTest, CallbacksRunOneAtATimeOnOneThreadInOrderOfDueTime) {
    struct Log {
        static void CALLBACK tick(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
            auto* self = reinterpret_cast<Log*>(user);
            if (self->running.fetch_add(1) != 0) self->overlapped.store(true);
            std::this_thread::sleep_for(100us);  // widens the window that an overlap needs
            self->ticks.add({id, 0, 0, 0, Clock::now(), std::this_thread::get_id()});
            self->running.fetch_sub(1);
        }
        std::atomic<int> running{0};
        std::atomic<bool> overlapped{false};
        TickLog ticks;
    } log;
    std::vector<TimedEvent> events;
    for (const auto delay : {3ms, 5ms, 4ms}) {
        TimedEvent& event = events.emplace_back();
        event.delay = delay;
        event.before = Clock::now();
        event.id = timeSetEvent(static_cast<UINT>(delay / 1ms), 0, &Log::tick, reinterpret_cast<DWORD_PTR>(&log),
                                TIME_PERIODIC);
        event.after = Clock::now();
    }
    const KillAtExit kill0(events[0].id), kill1(events[1].id), kill2(events[2].id);
    for (const TimedEvent& event : events) ASSERT_NE(event.id, 0u);
    ASSERT_TRUE(log.ticks.waitFor(40));
    for (const TimedEvent& event : events) timeKillEvent(event.id);

    // Each tick's due time lies in [earliest, latest]: no tick may come after one that
    // was surely due later.
    const std::vector<Tick> ticks = log.ticks.ticks();
    std::map<UINT, int> counts;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> due;
    for (const Tick& tick : ticks) {
        const auto event = std::find_if(events.begin(), events.end(), [&](const TimedEvent& e) { return e.id == tick.id; });
        ASSERT_NE(event, events.end());
        const int k = ++counts[tick.id];
        due.emplace_back(event->before + k * event->delay, event->after + k * event->delay);
    }
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].thread, ticks[0].thread);
        EXPECT_GE(ticks[i].time, due[i].first);
        if (i > 0) {
            EXPECT_LE(due[i - 1].first, due[i].second) << "a tick came after one due later";
        }
    }
    EXPECT_FALSE(log.overlapped.load());
}

// A tick may wait for others only while its event's next tick is far off: never by half
// its period, so that a late wake-up cannot bring the next one too. Here a second event
// is due 9 ms after the first, of period 10 ms: whatever the first's resolution, its
// ticks do not wait for the second's.
TEST(TimerServiceTest, NoTickWaitsForOthersByHalfItsPeriod) {
    struct Case {
        const char* what;
        UINT resolution;
        UINT flags;
    };
    for (const Case& c : {Case{"resolution of the period", 10, TIME_PERIODIC},
                          Case{"resolution of a second", 1000, TIME_PERIODIC},
                          Case{"the largest resolution", 1'000'000, TIME_PERIODIC},
                          Case{"a one-shot event of the largest resolution", 1'000'000, TIME_ONESHOT}}) {
        SCOPED_TRACE(c.what);
        constexpr auto kPeriod = 10ms;
        constexpr int kTicks = 20;
        TickLog first, second;
        const Clock::time_point before = Clock::now();
        const UINT firstId = timeSetEvent(10, c.resolution, &TickLog::record, first.user(), c.flags);
        const KillAtExit killFirst(firstId);
        ASSERT_NE(firstId, 0u);
        std::this_thread::sleep_until(before + 9ms);
        const UINT secondId = timeSetEvent(10, c.resolution, &TickLog::record, second.user(), TIME_PERIODIC);
        const KillAtExit killSecond(secondId);
        ASSERT_NE(secondId, 0u);
        const bool periodic = (c.flags & TIME_PERIODIC) != 0;
        ASSERT_TRUE(first.waitFor(periodic ? kTicks : 1));
        ASSERT_TRUE(second.waitFor(1));
        timeKillEvent(firstId);
        timeKillEvent(secondId);

        // Lateness from the call's start, which is no later than the schedule's: the
        // median, so that a stall of the machine does not decide.
        std::vector<Clock::duration> lateness;
        const std::vector<Tick> ticks = first.ticks();
        for (std::size_t k = 0; k < ticks.size(); ++k)
            lateness.push_back(ticks[k].time - (before + static_cast<int>(k + 1) * kPeriod));
        std::sort(lateness.begin(), lateness.end());
        EXPECT_LT(lateness[lateness.size() / 2], kPeriod / 2);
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

// A callback that always overruns its period, beside another event: the overrunning
// event gives up its own ticks that fell due while its callback ran, so that the other
// keeps its ticks, rather than the overrunning one's backlog, always the oldest, taking
// every wake-up (at either resolution: a batch of ticks and a lone one alike).
struct Overrunner {
    static void CALLBACK tick(UINT id, UINT message, DWORD_PTR user, DWORD_PTR dw1, DWORD_PTR dw2) {
        TickLog::record(id, message, user, dw1, dw2);
        std::this_thread::sleep_for(5ms);
    }
};

TEST(TimerServiceTest, ACallbackThatOverrunsItsPeriodCostsOnlyItsOwnEventsTicks) {
    for (const UINT resolution : {0u, 1u}) {
        SCOPED_TRACE(resolution);
        TickLog log;
        const UINT other = timeSetEvent(1, resolution, &TickLog::record, log.user(), TIME_PERIODIC);
        const KillAtExit killOther(other);
        const UINT overrunning = timeSetEvent(2, resolution, &Overrunner::tick, log.user(), TIME_PERIODIC);
        const KillAtExit killOverrunning(overrunning);
        ASSERT_NE(other, 0u);
        ASSERT_NE(overrunning, 0u);
        const auto ticksOf = [&](UINT id) {
            const std::vector<Tick> ticks = log.ticks();
            return std::count_if(ticks.begin(), ticks.end(), [&](const Tick& tick) { return tick.id == id; });
        };
        ASSERT_TRUE(waitUntil([&] { return ticksOf(overrunning) >= 120; }));
        EXPECT_EQ(timeKillEvent(overrunning), TIMERR_NOERROR);
        EXPECT_EQ(timeKillEvent(other), TIMERR_NOERROR);

        // At least 5 ms a tick for the overrunning event, 1 ms for the other: about five
        // of the other's for each of its own (where its backlog went first, the other had
        // a few in a hundred of its ticks).
        EXPECT_GT(ticksOf(other), 2 * ticksOf(overrunning));
    }
}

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

// What a thread needs to take the real-time class, given up for good by this one and
// the threads it creates: the capability and the resource limit.
bool giveUpTheRealTimeClass() {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_RTPRIO, &none) != 0) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective &= ~(1u << CAP_SYS_NICE);
    data[0].permitted &= ~(1u << CAP_SYS_NICE);
    data[0].inheritable &= ~(1u << CAP_SYS_NICE);
    return syscall(SYS_capset, &header, data) == 0;
}

// A thread inherits its creator's timer slack, and the service thread sleeps with the
// least. In the normal class, where that slack is the thread's own to choose (the kernel
// gives a real-time thread none, and the threads it creates the same), a thread that a
// callback creates starts with the normal slack all the same. In a child, whose service
// starts afresh in the normal class.
struct SlackProbe {
    static void CALLBACK tick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
        service = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
        std::thread([] { created = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL); }).join();
        done.store(true);
    }
    static inline int service = -1;
    static inline long created = -1;
    static inline std::atomic<bool> done{false};
};

const char* aCreatedThreadHasTheNormalSlack() {
    if (!giveUpTheRealTimeClass()) return "could not give up the real-time class";
    const long normal = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    if (timeSetEvent(1, 0, &SlackProbe::tick, 0, TIME_ONESHOT) == 0) return "timeSetEvent refused";
    if (!waitUntil([] { return SlackProbe::done.load(); })) return "the event never ticked";
    if (SlackProbe::service != SCHED_OTHER) return "the service thread took the real-time class";
    if (SlackProbe::created != normal) return "the created thread has the service thread's slack";
    return nullptr;
}

TEST(TimerServiceTest, AThreadThatACallbackCreatesHasTheNormalTimerSlack) {
    const test::ChildEnd child = test::runInChild(&aCreatedThreadHasTheNormalSlack);
    EXPECT_TRUE(child.passed()) << child.describe();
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
