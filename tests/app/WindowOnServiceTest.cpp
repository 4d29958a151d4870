// The window on our timer service: what Enable hands to the timer and the service, and
// what a session's end leaves of them, as the periods and events that the service
// reports show it.
#include <WindowFixture.h>
#include <platform/SessionEnd.h>

#include <QTimer>

#include <csignal>
#include <map>

namespace {

// FInterval is still 1000 although the field shows 10: the delay text reaches the timer only when
// Enable is clicked, whereas period 5 has already begun by then.
TEST_F(WindowTest, OpensWithTheDesignsTextsAStoppedTimerAndPeriodFiveBegun) {
    EXPECT_EQ(Form1->EditCounter->Text, "0");
    EXPECT_EQ(Form1->EditInterval->Text, "10");
    EXPECT_EQ(Form1->EditResolution->Text, "5");
    EXPECT_EQ(timer().TimerID(), 0u);
    EXPECT_EQ(timer().FInterval, 1000u);
    EXPECT_EQ(timer().Resolution(), 5u);
    EXPECT_EQ(periodsBegunByWindow(), (std::map<UINT, unsigned>{{5, 1}}));
}

TEST_F(WindowTest, EnableReadsTheFieldsByTheConversionsRules) {
    struct Case {
        const char* delay;
        const char* resolution;
        UINT interval;
        UINT period;  // the device's range is 1 .. 1000000
    };
    // Text that does not convert as a whole gives the fallback, delay 1 or resolution 5, so "10 "
    // with its trailing space yields 1 and not 10. A leading space, a plus sign and the hex
    // prefixes are accepted.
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
        // The whole map is compared, so a period left over from the case before would show as a
        // second key or as a count of 2.
        EXPECT_EQ(periodsBegunByWindow(), (std::map<UINT, unsigned>{{c.period, 1}}));
        // Stops the event so that the next case starts a new one instead of meeting a running
        // timer.
        click(Form1->Button2);
        EXPECT_EQ(Form1->EditInterval->Text, c.delay);
    }
}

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
    // With the unchanged identifier, a count of 1 rules out a second event set beside the first.
    EXPECT_EQ(platform::timerLiveEventCount(), 1u);
}

// As the program's start-up code tears it down once Run has returned: the fixture's
// teardown checks that no event is left and every period is ended.
TEST_F(WindowTest, ASessionsEndWhileTickingClosesTheWindowAndLeavesTheTimerToTheTeardown) {
    struct sigaction current {};
    sigaction(SIGTERM, nullptr, &current);
    if (current.sa_handler == SIG_IGN) GTEST_SKIP() << "the tests were started with SIGTERM ignored";
    platform::watchSessionEnd();
    click(Form1->Button1);
    ASSERT_TRUE(test::waitFor([] { return counter() > 0; }));

    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        late = true;
        Form1->Close();
    });
    deadline.start(std::chrono::duration_cast<std::chrono::milliseconds>(test::kGenerousDeadline));
    test::inEventLoop([] { raise(SIGTERM); });
    Application->Run();
    EXPECT_FALSE(late) << "SIGTERM did not close the window";
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(periodsBegunByWindow(), (std::map<UINT, unsigned>{{5, 1}}));
    EXPECT_EQ(platform::timerLiveEventCount(), 1u) << "the window's event, until the teardown";
}

}  // namespace
