// TMMTimer against the recording fake: which service calls it makes, in which order,
// and which boxes it shows when the service fails.
#include <MMTimer.h>
#include <TimerBoxes.h>
#include <fake/RecordingWinmm.h>
#include <platform/MessageBoxPresenter.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using fake::TimerFunction;

constexpr UINT kMax = std::numeric_limits<UINT>::max();

using test::kCapsBox;
using test::kEventBox;
using test::kRangeBox;

class MMTimerTest : public ::testing::Test {
protected:
    // Each test starts with a device range of 2..2000, in which the start period of 5 is accepted.
    void SetUp() override { fake::reset({2, 2000}); }
    void TearDown() override { platform::setMessageBoxPresenter(nullptr); }

    // A timer whose construction calls are already taken.
    std::unique_ptr<TMMTimer> constructed() {
        auto timer = std::make_unique<TMMTimer>();
        fake::takeCalls();
        return timer;
    }
};

TEST_F(MMTimerTest, ConstructionReadsTheRangeAndBeginsTheStartPeriod) {
    TMMTimer timer;
    // The 8 is the size of TIMECAPS, two UINTs of four bytes. The range is read first because
    // later resolutions are clamped to it.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeGetDevCaps(8)", "timeBeginPeriod(5)"}));
    EXPECT_EQ(timer.TimerID(), 0u);
    EXPECT_EQ(timer.FInterval, 1000u);
    EXPECT_EQ(timer.Resolution(), 5u);
    EXPECT_EQ(timer.TimeCaps().wPeriodMin, 2u);
    EXPECT_EQ(timer.TimeCaps().wPeriodMax, 2000u);
    EXPECT_FALSE(timer.FOnTimer);
}

TEST_F(MMTimerTest, StartsOnceStopsOnceAndRepeatsDoNothing) {
    auto timer = constructed();
    timer->FInterval = 10;
    timer->SetEnabled(true);
    // Delay, resolution and flags; 257 is TIME_PERIODIC, 1, with TIME_KILL_SYNCHRONOUS, 256.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeSetEvent(10, 5, 257)"}));
    ASSERT_EQ(timer->TimerID(), 1u);
    const fake::FakeEvent event = fake::liveEvents().at(1);
    EXPECT_EQ(event.callback, &TimeProc);
    // The timer passes itself as the user value, the one way for the plain function TimeProc to
    // find its object again.
    EXPECT_EQ(event.user, reinterpret_cast<DWORD_PTR>(timer.get()));
    EXPECT_EQ(event.flags, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);  // 257, as recorded above

    timer->FInterval = 20;  // a running event keeps its delay
    timer->SetEnabled(true);
    // A second start must not reach the service: it would overwrite the only identifier by which
    // the first event can be killed.
    EXPECT_EQ(fake::takeCalls(), Calls{});
    EXPECT_EQ(fake::liveEvents().size(), 1u);
    EXPECT_EQ(fake::liveEvents().at(1).delay, 10u);

    timer->SetEnabled(false);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeKillEvent(1)"}));
    EXPECT_EQ(timer->TimerID(), 0u);

    timer->SetEnabled(false);
    EXPECT_EQ(fake::takeCalls(), Calls{});

    timer->SetEnabled(true);  // the next start takes the new delay
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeSetEvent(20, 5, 257)"}));
}

struct ResolutionCase {
    UINT value;
    UINT expected;  // device range 2..2000
};

class SetResolutionTest : public MMTimerTest,
                          public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(SetResolutionTest, EndsTheOldPeriodClampsAndBeginsTheNew) {
    auto timer = constructed();
    timer->SetResolution(GetParam().value);
    const std::string expected = std::to_string(GetParam().expected);
    // The old period is ended with the very value it was begun with, as winmm pairs the calls by
    // value; the map below then holds the new period alone, begun once.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", "timeBeginPeriod(" + expected + ")"}));
    EXPECT_EQ(timer->Resolution(), GetParam().expected);
    EXPECT_EQ(fake::begunPeriods(), (std::map<UINT, unsigned>{{GetParam().expected, 1}}));
}

// Both edges of the range and their neighbours: 1 rises to 2, 2001 falls to 2000. Read as a signed
// number kMax would be -1 and rise to 2, so its 2000 shows that the comparison is unsigned. An
// unchanged 5 is still ended and begun again.
INSTANTIATE_TEST_SUITE_P(Values, SetResolutionTest,
                         ::testing::Values(ResolutionCase{0, 2}, ResolutionCase{1, 2},
                                           ResolutionCase{2, 2}, ResolutionCase{5, 5},
                                           ResolutionCase{17, 17}, ResolutionCase{2000, 2000},
                                           ResolutionCase{2001, 2000}, ResolutionCase{kMax, 2000}));

TEST_F(MMTimerTest, SetResolutionWhileRunningLeavesTheEventAlone) {
    auto timer = constructed();
    timer->SetEnabled(true);
    timer->SetResolution(7);
    EXPECT_EQ(fake::takeCalls(),
              (Calls{"timeSetEvent(1000, 5, 257)", "timeEndPeriod(5)", "timeBeginPeriod(7)"}));
    // The event keeps the 5 it was started with, although the timer now reports 7.
    EXPECT_EQ(fake::liveEvents().at(timer->TimerID()).resolution, 5u);
}

TEST_F(MMTimerTest, DestroyingARunningTimerKillsItsEventBeforeEndingThePeriod) {
    auto timer = constructed();
    timer->SetResolution(9);
    timer->SetEnabled(true);
    fake::takeCalls();
    timer.reset();
    // The kill comes first, so that no tick can reach a timer that is half destroyed. The period
    // ended is the current 9, not the 5 of the start.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeKillEvent(1)", "timeEndPeriod(9)"}));
    EXPECT_TRUE(fake::liveEvents().empty());
    EXPECT_TRUE(fake::begunPeriods().empty());
}

struct Counter {
    int ticks = 0;
    void Tick() { ++ticks; }
};

TEST_F(MMTimerTest, EachTickCallsTheBoundHandlerAndAnUnsetHandlerIsHarmless) {
    auto timer = constructed();
    timer->SetEnabled(true);
    EXPECT_TRUE(fake::fireTick(timer->TimerID()));  // unset: nothing happens

    Counter counter;
    // Stopped while the handler is replaced: the real service ticks on a thread of its own, which
    // could otherwise read a closure half written.
    timer->SetEnabled(false);
    timer->FOnTimer = TClosure<>::Bind<&Counter::Tick>(&counter);
    timer->SetEnabled(true);
    fake::fireTick(timer->TimerID());
    fake::fireTick(timer->TimerID());
    EXPECT_EQ(counter.ticks, 2);

    TimeProc(1, 0, 0, 0, 0);  // no timer behind the user value
}

// Every failure shows its box where it happens, and the operation goes on.

TEST_F(MMTimerTest, FailedDeviceCapsClampNothingAndLeaveRefusalsToTheService) {
    // Set before the construction, since the constructor itself makes the call that is to fail.
    fake::failNext(TimerFunction::GetDevCaps);
    TMMTimer timer;
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeGetDevCaps(8)", kCapsBox, "timeBeginPeriod(5)"}));
    // The widest range there is, 0 to kMax, stands in for the unread one, so clamping changes no
    // value.
    EXPECT_EQ(timer.TimeCaps().wPeriodMin, 0u);
    EXPECT_EQ(timer.TimeCaps().wPeriodMax, kMax);

    timer.SetResolution(kMax);  // unclamped; the service (range 2..2000) refuses it
    EXPECT_EQ(fake::takeCalls(),
              (Calls{"timeEndPeriod(5)", "timeBeginPeriod(4294967295)", kRangeBox}));
    EXPECT_EQ(timer.Resolution(), kMax);
}

TEST_F(MMTimerTest, RefusedStartPeriodIsKeptAndEndedAtDestruction) {
    fake::reset({10, 100});  // 5 is below the device's range and is begun all the same
    {
        // The start period is not clamped, unlike a value given to SetResolution, which 10..100
        // would raise to 10.
        TMMTimer timer;
        EXPECT_EQ(fake::takeCalls(), (Calls{"timeGetDevCaps(8)", "timeBeginPeriod(5)", kRangeBox}));
        EXPECT_EQ(timer.Resolution(), 5u);
    }
    // The destructor ends the period even though its begin was refused; the service refuses 5
    // again, and a second box shows.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", kRangeBox}));
}

TEST_F(MMTimerTest, FailedPeriodCallsInSetResolutionShowABoxAndGoOn) {
    auto timer = constructed();
    fake::failNext(TimerFunction::EndPeriod);
    timer->SetResolution(20);
    // The box shows between the two calls: a failed end does not keep the new period from being
    // begun.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", kRangeBox, "timeBeginPeriod(20)"}));

    fake::failNext(TimerFunction::BeginPeriod);
    timer->SetResolution(30);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(20)", "timeBeginPeriod(30)", kRangeBox}));
    EXPECT_EQ(timer->Resolution(), 30u);  // the refused value is kept
}

TEST_F(MMTimerTest, FailedEndAtDestructionShowsABox) {
    auto timer = constructed();
    fake::failNext(TimerFunction::EndPeriod);
    timer.reset();
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", kRangeBox}));
}

TEST_F(MMTimerTest, RefusedEventLeavesTheTimerStoppedAndALaterStartTriesAgain) {
    auto timer = constructed();
    timer->FInterval = 0;  // outside the device's range
    timer->SetEnabled(true);
    // The timer does not check the interval itself; the 0 goes to the service, whose refusal
    // leaves TimerID at 0, the mark of a stopped timer.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeSetEvent(0, 5, 257)", kEventBox}));
    EXPECT_EQ(timer->TimerID(), 0u);

    timer->SetEnabled(false);  // nothing to stop
    EXPECT_EQ(fake::takeCalls(), Calls{});

    // This time the interval is valid and the refusal is forced. It holds for one call, so the
    // next start, with the same arguments, succeeds.
    fake::failNext(TimerFunction::SetEvent);
    timer->FInterval = 10;
    timer->SetEnabled(true);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeSetEvent(10, 5, 257)", kEventBox}));

    timer->SetEnabled(true);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeSetEvent(10, 5, 257)"}));
    EXPECT_NE(timer->TimerID(), 0u);
}

TEST_F(MMTimerTest, AFailedKillIsNotExaminedAndTheTimerStops) {
    auto timer = constructed();
    timer->SetEnabled(true);
    fake::failNext(TimerFunction::KillEvent);
    timer->SetEnabled(false);
    // No box follows the failed kill, and TimerID returns to 0 all the same, so a later stop would
    // not try to kill the event again.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeSetEvent(1000, 5, 257)", "timeKillEvent(1)"}));
    EXPECT_EQ(timer->TimerID(), 0u);
}

}  // namespace
