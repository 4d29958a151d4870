// The service in a child made by fork(): the parent's thread does not exist there, so
// the child starts with an empty service of its own, which starts its own thread on its
// first event; the parent's service goes on as before, and while the fork runs.
#include "TickLog.h"

#include <ChildProcess.h>
#include <mmsystem.h>
#include <platform/TimerServiceState.h>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdint>
#include <map>

namespace {

using test::runInChild;

std::atomic<int> childTicks{0};

void CALLBACK countChildTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    childTicks.fetch_add(1);
}

// Sets an event in the child and sees it tick. Uses only the service, atomics, the
// clock and sleeps.
const char* aServiceOfItsOwnTicks(UINT parentEvent) {
    const UINT id = timeSetEvent(1, 0, &countChildTick, 0, TIME_PERIODIC);
    if (id == 0) return "timeSetEvent refused";
    if (!waitUntil([] { return childTicks.load() >= 3; })) return "the child's event never ticked";
    if (timeKillEvent(id) != TIMERR_NOERROR) return "the child's event could not be killed";
    if (platform::timerLiveEventCount() != 0) return "the parent's event lives in the child";
    if (timeKillEvent(parentEvent) != TIMERR_NOCANDO) return "the parent's event could be killed";
    if (platform::timerTicksDelivered() != static_cast<std::uint64_t>(childTicks.load()))
        return "the parent's ticks are counted in the child";
    if (timeBeginPeriod(1) != TIMERR_NOERROR || timeEndPeriod(1) != TIMERR_NOERROR)
        return "the periods failed";
    return nullptr;
}

TEST(TimerServiceForkTest, AChildStartsWithAnEmptyServiceThatTicksOnItsOwnThread) {
    TickLog parent;
    const UINT parentEvent = timeSetEvent(1, 0, &TickLog::record, parent.user(), TIME_PERIODIC);
    const KillAtExit killParentEvent(parentEvent);
    ASSERT_NE(parentEvent, 0u);
    ASSERT_TRUE(parent.waitFor(3));  // the parent's service thread runs

    const test::ChildEnd child =
        runInChild([parentEvent] { return aServiceOfItsOwnTicks(parentEvent); });
    EXPECT_TRUE(child.passed()) << child.describe();

    // The parent's service goes on past the fork.
    const std::size_t before = parent.size();
    EXPECT_TRUE(parent.waitFor(before + 3));
    EXPECT_EQ(timeKillEvent(parentEvent), TIMERR_NOERROR);
}

// A fork that takes long: a handler run inside fork() before it copies the process, which
// waits there, when the test asks, for more ticks of the parent's event, and asks another
// thread to begin a period meanwhile. Registered as the program loads, before the
// service could register any handler of its own: a lock of the scheduler that the
// service took before fork() would then be held while this one waits.
struct SlowFork {
    static void inside() {
        if (!armed.load()) return;
        const long wanted = ticks.load() + 3;
        periodsWanted.store(true);
        tickedMeanwhile.store(waitUntil([&] { return ticks.load() >= wanted; }, std::chrono::seconds(10)));
    }
    static void CALLBACK tick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { ticks.fetch_add(1); }

    static inline std::atomic<bool> armed{false};
    static inline std::atomic<long> ticks{0};
    static inline std::atomic<bool> periodsWanted{false};
    static inline std::atomic<bool> periodsDone{false};
    static inline std::atomic<bool> tickedMeanwhile{false};
};
[[maybe_unused]] const int slowForkRegistered = pthread_atfork(&SlowFork::inside, nullptr, nullptr);

// A begin of a period on another thread while the fork runs may wait for it (the
// registry's lock is held across fork()), and the child finds the counts whole either
// way: with that begin or without it.
TEST(TimerServiceForkTest, TheParentsTicksGoOnWhileAForkRunsAndThePeriodsReachTheChildWhole) {
    const UINT id = timeSetEvent(1, 0, &SlowFork::tick, 0, TIME_PERIODIC);
    const KillAtExit killAtExit(id);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitUntil([] { return SlowFork::ticks.load() >= 3; }));
    // Periods in use before the fork, as a program's are.
    ASSERT_EQ(timeBeginPeriod(7), TIMERR_NOERROR);
    std::thread periods([] {
        if (!waitUntil([] { return SlowFork::periodsWanted.load(); })) return;
        SlowFork::periodsDone.store(timeBeginPeriod(7) == TIMERR_NOERROR);
    });

    SlowFork::armed.store(true);
    const test::ChildEnd child = test::runInChild([]() -> const char* {
        if (platform::timerLiveEventCount() != 0) return "the parent's event lives in the child";
        const std::map<UINT, unsigned> begun = platform::timerBegunPeriods();
        const auto seven = begun.find(7);
        if (seven == begun.end() || (seven->second != 1 && seven->second != 2))
            return "the child's begun periods are not the parent's";
        if (timeBeginPeriod(7) != TIMERR_NOERROR || timeEndPeriod(7) != TIMERR_NOERROR)
            return "the periods failed in the child";
        return nullptr;
    });
    SlowFork::armed.store(false);
    SlowFork::periodsWanted.store(true);  // should the fork not have asked
    periods.join();
    EXPECT_TRUE(child.passed()) << child.describe();
    EXPECT_TRUE(SlowFork::tickedMeanwhile.load()) << "no tick came while fork() ran";
    EXPECT_TRUE(SlowFork::periodsDone.load()) << "the begin during fork() failed";
    EXPECT_EQ(timeEndPeriod(7), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(7), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

}  // namespace
