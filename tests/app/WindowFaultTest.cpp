// The window on the recording fake of the timer functions: each function failing in
// turn, and hostile text in the fields. Every box comes in its place among the calls,
// the window goes on, and the timer and counter end as they should.
#include <Form1Inspector.h>
#include <GuiSupport.h>
#include <TimerBoxes.h>

#include <Unit1.h>
#include <fake/RecordingWinmm.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using fake::TimerFunction;

using test::kCapsBox;
using test::kEventBox;
using test::kRangeBox;

// Each test compares the whole list from takeCalls, which also empties it, so a missing, extra or
// misplaced call or box fails the test. Call takeCalls before the step under test to drop the
// calls that led up to it.
class WindowFaultTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        fake::reset();  // the fake records the boxes among the calls from here on
    }
    void TearDown() override {
        Application->DestroyComponents();
        Form1 = nullptr;
        GuiTest::TearDown();
    }

    // Not part of SetUp, because creating the form already calls the timer functions: a test that
    // needs one of those calls to fail must arm failNext first.
    static void create() {
        Application->CreateForm(&Form1);
        Form1->Show();
    }
    static void click(TButton* button) { test::click(button); }
    static const TMMTimer& timer() { return TForm1Inspector::Timer(*Form1); }

    // Ticks the running event as the service would, and waits for the counter.
    static void expectTicksCount() {
        // The count is taken relative to what the edit shows, so this also works after earlier
        // ticks: from "0" the wait is for "2". The event must be running, as its identifier is
        // what gets ticked.
        const int before = StrToIntDef(Form1->EditCounter->Text, INT_MIN);
        ASSERT_TRUE(fake::fireTick(timer().TimerID()));
        ASSERT_TRUE(fake::fireTick(timer().TimerID()));
        EXPECT_TRUE(test::waitFor([&] { return Form1->EditCounter->Text == IntToStr(before + 2); }));
    }
};

TEST_F(WindowFaultTest, DeviceCapsFailingAtStartClampNothingAndTheWindowRuns) {
    fake::failNext(TimerFunction::GetDevCaps);
    create();
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeGetDevCaps(8)", kCapsBox, "timeBeginPeriod(5)"}));

    // As an unsigned value -1 becomes 4294967295. No failure is armed for this begin, so the fake
    // refuses the value itself, and the event is still set with it.
    Form1->EditResolution->Text = "-1";  // unclamped now: the service refuses it
    click(Form1->Button1);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", "timeBeginPeriod(4294967295)",
                                        kRangeBox, "timeSetEvent(10, 4294967295, 257)"}));
    EXPECT_NE(timer().TimerID(), 0u);
    expectTicksCount();
}

TEST_F(WindowFaultTest, ABeginRefusedAtStartIsEndedByTheNextEnable) {
    fake::failNext(TimerFunction::BeginPeriod);
    create();
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeGetDevCaps(8)", "timeBeginPeriod(5)", kRangeBox}));
    click(Form1->Button1);
    // The window ends period 5 although its begin was refused. The fake has no such period open,
    // hence a box with no failure armed; the begin that follows succeeds.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", kRangeBox, "timeBeginPeriod(5)",
                                        "timeSetEvent(10, 5, 257)"}));
    expectTicksCount();
}

TEST_F(WindowFaultTest, PeriodCallsFailingOnEnableShowTheirBoxesAndTheTimerStarts) {
    create();
    fake::takeCalls();
    fake::failNext(TimerFunction::EndPeriod);
    click(Form1->Button1);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", kRangeBox, "timeBeginPeriod(5)",
                                        "timeSetEvent(10, 5, 257)"}));
    expectTicksCount();

    // Stopping first lets the next click start the timer afresh; the takeCalls below drops the
    // kill this makes.
    click(Form1->Button2);
    Form1->EditResolution->Text = "7";
    fake::takeCalls();
    fake::failNext(TimerFunction::BeginPeriod);
    click(Form1->Button1);
    // The end names the old resolution, 5, and the begin the new one, 7. The refused begin neither
    // stops the event nor brings the 5 back.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", "timeBeginPeriod(7)", kRangeBox,
                                        "timeSetEvent(10, 7, 257)"}));
    EXPECT_EQ(timer().Resolution(), 7u);
    expectTicksCount();
}

TEST_F(WindowFaultTest, ARefusedEventLeavesTheCounterStillAndTheNextEnableStarts) {
    create();
    fake::takeCalls();
    fake::failNext(TimerFunction::SetEvent);
    click(Form1->Button1);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", "timeBeginPeriod(5)",
                                        "timeSetEvent(10, 5, 257)", kEventBox}));
    EXPECT_EQ(timer().TimerID(), 0u);
    EXPECT_TRUE(fake::liveEvents().empty());
    EXPECT_EQ(Form1->EditCounter->Text, "0");

    click(Form1->Button2);  // nothing to stop
    EXPECT_EQ(fake::takeCalls(), Calls{});
    click(Form1->Button1);
    // The end of period 5 shows no box, so the period begun before the refused event was still
    // open.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", "timeBeginPeriod(5)", "timeSetEvent(10, 5, 257)"}));
    expectTicksCount();
}

TEST_F(WindowFaultTest, AFailedKillStillStopsTheTimerWithoutABox) {
    create();
    click(Form1->Button1);
    fake::takeCalls();
    fake::failNext(TimerFunction::KillEvent);
    click(Form1->Button2);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeKillEvent(1)"}));
    // The identifier is cleared even though the kill failed, so the next Enable goes through the
    // full start again.
    EXPECT_EQ(timer().TimerID(), 0u);
    click(Form1->Button1);
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", "timeBeginPeriod(5)", "timeSetEvent(10, 5, 257)"}));
}

TEST_F(WindowFaultTest, AnEndFailingAtCloseShowsItsBoxAfterTheEventIsKilled) {
    create();
    click(Form1->Button1);
    fake::takeCalls();
    fake::failNext(TimerFunction::EndPeriod);
    delete Form1;
    Form1 = nullptr;
    // The kill has to come first, so that no event is left ticking when the period ends, and the
    // failed end must not stop the destruction.
    EXPECT_EQ(fake::takeCalls(), (Calls{"timeKillEvent(1)", "timeEndPeriod(5)", kRangeBox}));
    EXPECT_TRUE(fake::liveEvents().empty());
}

TEST_F(WindowFaultTest, HostileFieldTextGivesTheDefaults) {
    create();
    const std::string megabyte(1 << 20, 'a');
    const std::string megabyteOfDigits(1 << 20, '9');
    // "\xff\xfe" and "10" are separate literals because a hex escape takes in every hex digit
    // after it. 2147483648 and -2147483649 lie one outside the range of a 32-bit int.
    const char* const small[] = {"\x01\x02\x7f", "1\t", "\t1", "\n1", "\xff\xfe" "10",
                                 "1\xc3", "     ", "-", "+", "$", "x", "X", "0x", "-$1", "+0x1",
                                 "--1", "$-1", "0x-1", "2147483648", "-2147483649", "$100000000"};
    std::vector<std::string> texts{megabyte, megabyteOfDigits};
    texts.insert(texts.end(), std::begin(small), std::end(small));
    for (const std::string& text : texts) {
        // Long texts are traced by size, such as "1048576 bytes", to keep a failure message
        // readable.
        SCOPED_TRACE(text.size() > 40 ? std::to_string(text.size()) + " bytes" : text);
        Form1->EditInterval->Text = text;
        Form1->EditResolution->Text = text;
        fake::takeCalls();
        click(Form1->Button1);
        // The delay falls back to 1, not to the 10 the form starts with, while the resolution
        // falls back to 5. Each round begins period 5, which is why the next one ends 5.
        EXPECT_EQ(fake::takeCalls(), (Calls{"timeEndPeriod(5)", "timeBeginPeriod(5)", "timeSetEvent(1, 5, 257)"}));
        click(Form1->Button2);
    }
}

}  // namespace
