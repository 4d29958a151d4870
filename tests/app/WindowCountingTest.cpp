// The window counting the timer's ticks, on either backend (the fixture is the
// backend's WindowFixture.h): Enable counts at the delay, Disable stops and keeps the
// count, every tick is one increment in order and shows at delay 1, the wrap,
// destruction while it ticks, and a refused delay that shows its box and leaves the
// counter still.
#include <OtherTicks.h>
#include <WindowFixture.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST_F(WindowTest, EnableWithTheStartTextsCountsAtTheDelay) {
    const auto start = std::chrono::steady_clock::now();
    click(Form1->Button1);
    EXPECT_NE(timer().TimerID(), 0u);
    EXPECT_EQ(timer().FInterval, 10u);
    EXPECT_EQ(timer().Resolution(), 5u);
    ASSERT_TRUE(test::waitFor([] { return counter() >= 20; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);  // never ahead of the ticks
    EXPECT_EQ(Form1->EditInterval->Text, "10");  // the fields are never rewritten
    EXPECT_EQ(Form1->EditResolution->Text, "5");
}

TEST_F(WindowTest, DisableKeepsTheCountAndEnableGoesOnFromIt) {
    Form1->EditInterval->Text = "1";
    click(Form1->Button1);
    ASSERT_TRUE(test::waitFor([] { return counter() >= 20; }));
    click(Form1->Button2);
    EXPECT_EQ(timer().TimerID(), 0u);
    expectNoEventLeft();
    CheckSynchronize();  // increments of ticks before the stop
    const int stopped = counter();
    EXPECT_GE(stopped, 20);

    ASSERT_TRUE(test::waitForOtherTicks(30, test::processMessages));  // thirty of its periods pass
    click(Form1->Button2);  // while stopped: nothing happens
    CheckSynchronize();
    EXPECT_EQ(counter(), stopped);

    click(Form1->Button1);
    EXPECT_GE(counter(), stopped);
    ASSERT_TRUE(test::waitFor([&] { return counter() >= stopped + 5; }));
}

TEST_F(WindowTest, EachTickIsOneIncrementInOrder) {
    constexpr int kTicks = 10'000;
    std::thread([] {
        for (int i = 0; i < kTicks; ++i) TForm1Inspector::Tick(*Form1);  // as the service calls it
    }).join();
    ASSERT_TRUE(test::waitFor([] { return counter() >= kTicks; }));
    CheckSynchronize();
    EXPECT_EQ(counter(), kTicks);
}

// The ticks that the timer delivers to the window's tick, counted on their way.
struct TDeliveredTicks {
    std::atomic<int> Count{0};
    void Tick() {
        Count.fetch_add(1);
        TForm1Inspector::Tick(*Form1);
    }
};

// At delay 1 the increments come in batches of many a frame: the counter, as Text
// reads it and as the edit shows it, is every tick that the timer delivered.
TEST_F(WindowTest, AtDelayOneTheCounterShowsEveryTickDelivered) {
    TDeliveredTicks delivered;
    TForm1Inspector::Timer(*Form1).FOnTimer = TClosure<>::Bind<&TDeliveredTicks::Tick>(&delivered);
    Form1->EditInterval->Text = "1";
    click(Form1->Button1);
    ASSERT_TRUE(test::waitFor([] { return counter() >= 500; }));
    click(Form1->Button2);  // no tick runs once it returns
    CheckSynchronize();
    EXPECT_EQ(counter(), delivered.Count.load());
    EXPECT_EQ(test::shownText(Form1->EditCounter), std::to_string(delivered.Count.load()));
}

TEST_F(WindowTest, TheCounterWrapsFromTheLargestToTheSmallestInteger) {
    Form1->EditCounter->Text = "2147483647";
    for (const char* expected : {"-2147483648", "-2147483647"}) {
        std::thread([] { TForm1Inspector::Tick(*Form1); }).join();
        ASSERT_TRUE(test::waitFor([&] { return Form1->EditCounter->Text == expected; }))
            << "counter shows " << static_cast<String>(Form1->EditCounter->Text);
    }
}

TEST_F(WindowTest, ADelayOfZeroShowsOneBoxAndNothingTicks) {
    Form1->EditInterval->Text = "0";
    click(Form1->Button1);
    const std::vector<test::Box> boxes = test::takeBoxes();
    ASSERT_EQ(boxes, (std::vector<test::Box>{{"fails to create timer event", "TMMTimer Error", MB_OK}}));
    EXPECT_TRUE(test::belongsTo(boxes[0], Form1));
    EXPECT_TRUE(test::isEnabled(Form1)) << "enabled again once the box went";
    EXPECT_EQ(timer().TimerID(), 0u);
    expectNoEventLeft();  // so the counter cannot move
    EXPECT_EQ(Form1->EditCounter->Text, "0");

    Form1->EditInterval->Text = "1";  // the user mends the delay and tries again
    click(Form1->Button1);
    ASSERT_TRUE(test::waitFor([] { return counter() >= 1; }));
}

// Destroying the window while ticks pour in at delay 1 and increments still wait for
// the window's thread: none of them may reach a destroyed control (the sanitizer
// build proves it), and the timer's event and period go with the window.
TEST_F(WindowTest, DestroyedWhileTickingLeavesNoIncrementBehind) {
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        if (Form1 == nullptr) Application->CreateForm(&Form1);
        Form1->EditInterval->Text = "1";
        click(Form1->Button1);
        ASSERT_TRUE(test::waitFor([] { return counter() >= 1; }));
        std::this_thread::sleep_for(3ms);  // ticks pile up unhandled
        delete Form1;
        Form1 = nullptr;
        expectNoEventLeft();
        test::processMessages();
        CheckSynchronize();
    }
}

}  // namespace
