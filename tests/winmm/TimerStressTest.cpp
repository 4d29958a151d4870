// The timer and the real service under load: many cycles, kills racing callbacks,
// many timers at once. Each is bounded to seconds; the sanitizer builds prove that no
// callback touches freed memory and that nothing races.
#include "TimerOnService.h"

#include <ChildProcess.h>
#include <MMTimer.h>
#include <WaitUntil.h>
#include <platform/MessageBoxPresenter.h>
#include <platform/TimerServiceState.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using test::TickCounter;
using test::waitUntil;
using namespace std::chrono_literals;

class TimerStressTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMessageBoxPresenter(&test::failOnBox);
        periodsBefore_ = platform::timerBegunPeriods();
    }
    void TearDown() override {
        EXPECT_EQ(platform::timerLiveEventCount(), 0u);
        EXPECT_EQ(platform::timerBegunPeriods(), periodsBefore_);
        platform::setMessageBoxPresenter(nullptr);
    }

private:
    std::map<UINT, unsigned> periodsBefore_;
};

TEST_F(TimerStressTest, TenThousandStartStopCyclesLeaveNoEventAndNoPeriod) {
    TickCounter counter;
    auto timer = std::make_unique<TMMTimer>();
    timer->FOnTimer = TClosure<>::Bind<&TickCounter::Tick>(&counter);
    timer->FInterval = 1;
    for (UINT cycle = 0; cycle < 10'000; ++cycle) {
        timer->SetResolution(cycle % 20);
        timer->SetEnabled(true);
        ASSERT_NE(timer->TimerID(), 0u);
        if (cycle % 1000 == 0) {  // now and then, let it really tick before the stop
            const long seen = counter.ticks;
            ASSERT_TRUE(waitUntil([&] { return counter.ticks > seen; }));
        }
        timer->SetEnabled(false);
    }
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);
    timer.reset();
}

// Each kill lands while its event's callback is running; the callback then touches
// memory that the killer frees as soon as the kill returns. Half the events are one-shot,
// already gone when their callback runs.
struct Victim {
    static void CALLBACK tick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        auto* self = reinterpret_cast<Victim*>(user);
        self->entered.store(true);
        while (!self->killing.load()) std::this_thread::yield();
        std::this_thread::sleep_for(50us);  // the kill is now under way
        for (int& cell : self->payload) ++cell;
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> killing{false};
    std::array<int, 64> payload{};
};

TEST_F(TimerStressTest, KillsRacingRunningCallbacksNeverLetOneTouchFreedMemory) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 250;
    std::vector<std::thread> killers;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        killers.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                const bool periodic = round % 2 == 0;
                auto victim = std::make_unique<Victim>();
                const UINT id = timeSetEvent(1, 0, &Victim::tick,
                                             reinterpret_cast<DWORD_PTR>(victim.get()),
                                             periodic ? TIME_PERIODIC : TIME_ONESHOT);
                if (id == 0 || !waitUntil([&] { return victim->entered.load(); })) {
                    ++failures;
                    return;
                }
                victim->killing.store(true);
                if (timeKillEvent(id) != (periodic ? TIMERR_NOERROR : TIMERR_NOCANDO)) ++failures;
                victim.reset();  // the callback must be over by now
            }
        });
    }
    for (std::thread& killer : killers) killer.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(TimerStressTest, AThousandTimersTickAtOnce) {
    constexpr int kTimers = 1000;
    std::vector<TickCounter> counters(kTimers);
    std::vector<std::unique_ptr<TMMTimer>> timers;
    for (int i = 0; i < kTimers; ++i) {
        auto timer = std::make_unique<TMMTimer>();
        timer->FOnTimer = TClosure<>::Bind<&TickCounter::Tick>(&counters[static_cast<std::size_t>(i)]);
        timer->SetResolution(1);
        timer->FInterval = 1 + static_cast<UINT>(i % 10);
        timer->SetEnabled(true);
        timers.push_back(std::move(timer));
    }
    EXPECT_EQ(platform::timerLiveEventCount(), static_cast<std::size_t>(kTimers));
    for (const TickCounter& counter : counters) {
        ASSERT_TRUE(waitUntil([&] { return counter.ticks >= 3; }));
    }
    timers.clear();
}

// Children forked while the service thread ticks a hundred events and another thread
// takes the service's locks in a loop, so that a fork often finds a lock held. Each
// child sets an event of its own and sees it tick.
std::atomic<bool> childTicked{false};

void CALLBACK markChildTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    childTicked.store(true);
}

const char* childSetsAnEventThatTicks() {
    if (timeBeginPeriod(3) != TIMERR_NOERROR || timeEndPeriod(3) != TIMERR_NOERROR)
        return "the periods failed";
    const UINT id = timeSetEvent(1, 0, &markChildTick, 0, TIME_ONESHOT);
    if (id == 0) return "timeSetEvent refused";
    if (!waitUntil([] { return childTicked.load(); })) return "the child's event never ticked";
    return nullptr;
}

void CALLBACK idle(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

TEST_F(TimerStressTest, ForksWhileTheServiceIsBusyGiveEachChildAServiceThatTicks) {
    const std::uint64_t deliveredBefore = platform::timerTicksDelivered();
    std::vector<UINT> busy;
    for (int i = 0; i < 100; ++i) busy.push_back(timeSetEvent(1, 0, &idle, 0, TIME_PERIODIC));
    // Held throughout, so that the loop below never adds or removes a map node.
    ASSERT_EQ(timeBeginPeriod(3), TIMERR_NOERROR);
    std::atomic<bool> stop{false};
    std::atomic<long> lockerRounds{0};
    std::thread locker([&] {
        while (!stop.load()) {
            platform::timerLiveEventCount();
            timeBeginPeriod(3);
            timeEndPeriod(3);
            lockerRounds.fetch_add(1);
        }
    });
    // Fork only once both threads run their loops, which allocate nothing: unlike glibc's
    // malloc, the allocator of GCC 12's AddressSanitizer is not locked around fork(), so
    // a fork while another thread allocates (as a thread does while it starts) would
    // leave that allocator's lock held in the child, and the child's new thread stuck.
    const bool running = waitUntil([&] {
        return lockerRounds.load() > 0 && platform::timerTicksDelivered() > deliveredBefore + 100;
    });
    EXPECT_TRUE(running) << "the service and the locking thread never ran";

    for (int child = 0; running && child < 200; ++child) {
        const test::ChildEnd end = test::runInChild(&childSetsAnEventThatTicks);
        if (!end.passed()) {
            ADD_FAILURE() << "child " << child << ": " << end.describe();
            break;
        }
    }

    stop.store(true);
    locker.join();
    EXPECT_EQ(timeEndPeriod(3), TIMERR_NOERROR);
    for (const UINT id : busy) EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

}  // namespace
