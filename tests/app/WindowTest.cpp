// The window in-process on the offscreen platform, with the real timer service: what
// Enable and Disable hand to the timer, and how the counter follows the ticks.
#include "Form1Inspector.h"
#include "GuiSupport.h"

#include <Unit1.h>
#include <platform/TimerServiceState.h>

#include <QCoreApplication>

#include <chrono>
#include <climits>
#include <map>
#include <thread>

namespace {

using test::widget;

// Gives each test a new window and checks afterwards that its destruction returned everything: no
// event lives, the begun periods equal those of before, and no message box is left that the test
// did not take.
class WindowTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Must come before CreateForm, because opening the window already begins period 5. Taken
        // later, the snapshot would include that period and the comparison in TearDown would fail.
        periodsBefore = platform::timerBegunPeriods();
        Application->CreateForm(&Form1);
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget(Form1)));
    }

    void TearDown() override {
        // The window goes first, since the checks below are about what its destruction leaves.
        // Form1 is then cleared so that it does not point to a destroyed form.
        Application->DestroyComponents();
        Form1 = nullptr;
        EXPECT_EQ(platform::timerLiveEventCount(), 0u);
        EXPECT_EQ(platform::timerBegunPeriods(), periodsBefore);
        EXPECT_TRUE(test::takeBoxes().empty());
        GuiTest::TearDown();
    }

    static const TMMTimer& timer() { return TForm1Inspector::Timer(*Form1); }
    // Text that is no integer reads as INT_MIN, so a wait for the counter to reach some value goes
    // on instead of passing by accident.
    static int counter() { return StrToIntDef(Form1->EditCounter->Text, INT_MIN); }
    static void click(TButton* button) { QTest::mouseClick(widget(button), Qt::LeftButton); }

    // The periods begun beyond those there were before the window, by value.
    std::map<UINT, unsigned> periodsBegunByWindow() const {
        // Works on a copy and drops values whose count falls to zero: {5: 1} before and {5: 2, 7:
        // 1} now give {5: 1, 7: 1}. Should a period from before the window have been ended, the
        // unsigned count wraps to a huge number and the comparison fails visibly.
        std::map<UINT, unsigned> periods = platform::timerBegunPeriods();
        for (const auto& [value, count] : periodsBefore)
            if ((periods[value] -= count) == 0) periods.erase(value);
        return periods;
    }

    std::map<UINT, unsigned> periodsBefore;
};

const test::Box kEventBox{"fails to create timer event", "TMMTimer Error", MB_OK};

TEST_F(WindowTest, OpensWithTheDesignsTextsAStoppedTimerAndPeriodFiveBegun) {
    EXPECT_EQ(Form1->EditCounter->Text, "0");
    EXPECT_EQ(Form1->EditInterval->Text, "10");
    EXPECT_EQ(Form1->EditResolution->Text, "5");
    EXPECT_EQ(timer().TimerID(), 0u);
    EXPECT_EQ(timer().FInterval, 1000u);
    EXPECT_EQ(timer().Resolution(), 5u);
    EXPECT_EQ(periodsBegunByWindow(), (std::map<UINT, unsigned>{{5, 1}}));
}

TEST_F(WindowTest, EnableWithTheStartTextsCountsTheTicks) {
    click(Form1->Button1);
    EXPECT_NE(timer().TimerID(), 0u);
    EXPECT_EQ(timer().FInterval, 10u);
    EXPECT_EQ(timer().Resolution(), 5u);
    // A lower bound, since the event keeps ticking while the test waits and the exact count
    // depends on timing.
    ASSERT_TRUE(test::waitFor([] { return counter() >= 5; }));
    EXPECT_EQ(Form1->EditInterval->Text, "10");  // the fields are never rewritten
    EXPECT_EQ(Form1->EditResolution->Text, "5");
}

TEST_F(WindowTest, EnableReadsTheFieldsByTheConversionsRules) {
    struct Case {
        const char* delay;
        const char* resolution;
        UINT interval;
        UINT period;  // the device's range is 1 .. 1000000
    };
    // Resolutions that convert but lie outside the range are clamped: 0 becomes 1, and both "-1"
    // and "$FFFFFFFF" become 1000000. Text such as "abc" does not convert and gives 5 instead.
    const Case cases[] = {
        {"", "", 1, 5},          {"abc", "abc", 1, 5},  {"10 ", "7", 1, 7},
        {"1.5", "7", 1, 7},      {"1e3", "7", 1, 7},    {" 10", "7", 10, 7},
        {"+10", "7", 10, 7},     {"$0A", "7", 10, 7},   {"x0a", "7", 10, 7},
        {"0X0A", "7", 10, 7},    {"010", "7", 10, 7},   {"10", "-1", 10, 1'000'000},
        {"10", "0", 10, 1},      {"10", " 3", 10, 3},   {"10", "$FFFFFFFF", 10, 1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("delay '") + c.delay + "', resolution '" + c.resolution + "'");
        Form1->EditInterval->Text = c.delay;
        Form1->EditResolution->Text = c.resolution;
        click(Form1->Button1);
        EXPECT_NE(timer().TimerID(), 0u);
        EXPECT_EQ(timer().FInterval, c.interval);
        EXPECT_EQ(timer().Resolution(), c.period);
        EXPECT_EQ(periodsBegunByWindow(), (std::map<UINT, unsigned>{{c.period, 1}}));
        click(Form1->Button2);
        EXPECT_EQ(Form1->EditInterval->Text, c.delay);
    }
}

// Unlike "abc", which falls back to 1, "0" is a valid number and is used as it stands, so the
// start fails. Taking the box here also matters for TearDown, which accepts none left over; a
// second box from the retry would fail there.
TEST_F(WindowTest, ADelayOfZeroShowsOneBoxAndNothingTicks) {
    Form1->EditInterval->Text = "0";
    click(Form1->Button1);
    EXPECT_EQ(test::takeBoxes(), std::vector<test::Box>{kEventBox});
    EXPECT_EQ(timer().TimerID(), 0u);
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);  // so the counter cannot move
    EXPECT_EQ(Form1->EditCounter->Text, "0");

    Form1->EditInterval->Text = "1";  // the user mends the delay and tries again
    click(Form1->Button1);
    ASSERT_TRUE(test::waitFor([] { return counter() >= 1; }));
}

TEST_F(WindowTest, DisableKeepsTheCountAndEnableGoesOnFromIt) {
    Form1->EditInterval->Text = "1";
    click(Form1->Button1);
    ASSERT_TRUE(test::waitFor([] { return counter() >= 20; }));
    click(Form1->Button2);
    EXPECT_EQ(timer().TimerID(), 0u);
    // Runs the increments still queued for this thread. Without it they could arrive after the
    // count is read, and the later check for an unchanged counter would fail.
    CheckSynchronize();  // increments of ticks before the stop
    const int stopped = counter();
    EXPECT_GE(stopped, 20);

    click(Form1->Button2);  // while stopped: nothing happens
    CheckSynchronize();
    EXPECT_EQ(counter(), stopped);
    EXPECT_EQ(platform::timerLiveEventCount(), 0u);

    click(Form1->Button1);
    // Not an equality, because a tick may already have been counted since the click; a counter
    // restarted from 0 would fail.
    EXPECT_GE(counter(), stopped);
    ASSERT_TRUE(test::waitFor([&] { return counter() >= stopped + 5; }));
}

// The period changes at once, from 5 to 7, while the event set with delay 10 lives on under its
// old identifier.
TEST_F(WindowTest, EnableWhileRunningReappliesTheResolutionAndKeepsTheRunningEvent) {
    click(Form1->Button1);
    const UINT running = timer().TimerID();
    Form1->EditInterval->Text = "20";
    Form1->EditResolution->Text = "7";
    click(Form1->Button1);
    EXPECT_EQ(timer().TimerID(), running);
    EXPECT_EQ(timer().FInterval, 20u);  // for the next start
    EXPECT_EQ(timer().Resolution(), 7u);
    EXPECT_EQ(periodsBegunByWindow(), (std::map<UINT, unsigned>{{7, 1}}));
    EXPECT_EQ(platform::timerLiveEventCount(), 1u);
}

// The timer is never started here, so the two direct ticks are the only ones. The text is compared
// rather than counter(), which returns INT_MIN both for "-2147483648" and for unreadable text.
TEST_F(WindowTest, TheCounterWrapsFromTheLargestToTheSmallestInteger) {
    Form1->EditCounter->Text = "2147483647";
    for (const char* expected : {"-2147483648", "-2147483647"}) {
        // This thread is blocked in join() until Tick returns, so a Tick that waited for the
        // window's thread would hang the test.
        std::thread([] { TForm1Inspector::Tick(*Form1); }).join();  // as the service calls it
        ASSERT_TRUE(test::waitFor([&] { return Form1->EditCounter->Text == expected; }))
            << "counter shows " << static_cast<String>(Form1->EditCounter->Text);
    }
}

TEST_F(WindowTest, EachTickIsOneIncrementInOrder) {
    constexpr int kTicks = 10'000;
    std::thread([] {
        for (int i = 0; i < kTicks; ++i) TForm1Inspector::Tick(*Form1);
    }).join();
    ASSERT_TRUE(test::waitFor([] { return counter() >= kTicks; }));
    // Handles whatever is still queued after the target is reached, so that an increment too many
    // would show in the equality below.
    CheckSynchronize();
    EXPECT_EQ(counter(), kTicks);
}

// Destroying the window while ticks pour in at delay 1 and increments still wait for
// the window's thread: none of them may reach a destroyed control (the sanitizer
// build proves it), and the timer's event and period go with the window.
TEST_F(WindowTest, DestroyedWhileTickingLeavesNoIncrementBehind) {
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // The first round uses the window from SetUp; later rounds make their own, as each round
        // ends with Form1 null.
        if (Form1 == nullptr) Application->CreateForm(&Form1);
        Form1->EditInterval->Text = "1";
        click(Form1->Button1);
        ASSERT_TRUE(test::waitFor([] { return counter() >= 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // ticks pile up unhandled
        delete Form1;
        Form1 = nullptr;
        EXPECT_EQ(platform::timerLiveEventCount(), 0u);
        // Gives both posted events and synchronized calls a chance to run after the deletion, so
        // that an increment left behind would run now, within this round.
        QCoreApplication::processEvents();
        CheckSynchronize();
    }
    EXPECT_EQ(platform::timerBegunPeriods(), periodsBefore);
}

}  // namespace
