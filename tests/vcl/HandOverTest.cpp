// TThread::Queue: calls from another thread reach the window's thread, all of them,
// in order, coalesced into few wake-ups; calls for destroyed components never run;
// a wake-up or a frame timer that the system refuses gets nothing stuck.
// The same tests run on a waker of the tests' own, without a desktop, and on each
// backend's waker (HandOverDelivery.h).
#include "HandOver.h"
#include "HandOverDelivery.h"

#include <WaitUntil.h>
#include <vcl/Classes.h>
#include <vcl/SysUtils.h>
#include <vcl/Thread.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kCalls = 100000;

// Records which of its methods ran, in order (window's thread only).
class TRecorder : public TComponent {
public:
    explicit TRecorder(TComponent* Owner, std::vector<int>* log = nullptr)
        : TComponent(Owner), Log(log ? log : &FOwnLog) {}
    void A() { Log->push_back(0); }
    void B() { Log->push_back(1); }
    void C() { Log->push_back(2); }
    void Fail() { throw Exception("queued call failed"); }
    std::vector<int>* const Log;

private:
    std::vector<int> FOwnLog;
};

int patternAt(int i) { return (i * 7 + i / 3) % 3; }

void queuePattern(TRecorder* recorder) {
    for (int i = 0; i < kCalls; ++i) {
        switch (patternAt(i)) {
        case 0: TThread::Queue<&TRecorder::A>(recorder); break;
        case 1: TThread::Queue<&TRecorder::B>(recorder); break;
        default: TThread::Queue<&TRecorder::C>(recorder); break;
        }
    }
}

std::vector<int> expectedPattern() {
    std::vector<int> pattern;
    for (int i = 0; i < kCalls; ++i) pattern.push_back(patternAt(i));
    return pattern;
}

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override { test::startDelivery(); }
    void TearDown() override { test::stopDelivery(); }
};

// Handles what is posted to this thread until the condition holds; false after a
// generous deadline.
template <class Condition>
bool waitFor(Condition condition) {
    return test::waitUntil([&] {
        test::handlePosted();
        return condition();
    });
}

TEST_F(HandOverTest, ABurstWhileTheWindowsThreadIsBusyCostsOneWakeUp) {
    TRecorder recorder(nullptr);
    const auto wakeUps = vcl::THandOver::Instance().WakeUps();
    std::thread(queuePattern, &recorder).join();  // this thread handles no event meanwhile
    ASSERT_TRUE(waitFor([&] { return recorder.Log->size() == kCalls; }));
    EXPECT_EQ(vcl::THandOver::Instance().WakeUps() - wakeUps, 1u);
    EXPECT_TRUE(*recorder.Log == expectedPattern());
}

TEST_F(HandOverTest, CallsQueuedWhileTheLoopRunsAllArriveInOrderWithFarFewerWakeUps) {
    TRecorder recorder(nullptr);
    const auto wakeUps = vcl::THandOver::Instance().WakeUps();
    std::thread producer(queuePattern, &recorder);
    const bool arrived = waitFor([&] { return recorder.Log->size() == kCalls; });
    producer.join();
    ASSERT_TRUE(arrived);
    EXPECT_LT(vcl::THandOver::Instance().WakeUps() - wakeUps, static_cast<std::uint64_t>(kCalls / 10));
    EXPECT_TRUE(*recorder.Log == expectedPattern());
}

TEST_F(HandOverTest, ASteadyStreamIsDeliveredAtMostOnceAFrame) {
    TRecorder recorder(nullptr);
    constexpr int kSteady = 300;
    const auto wakeUps = vcl::THandOver::Instance().WakeUps();
    const auto start = vcl::THandOver::Clock::now();
    std::thread producer([&] {
        for (int i = 0; i < kSteady; ++i) {  // a timer ticking every millisecond
            TThread::Queue<&TRecorder::A>(&recorder);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const bool arrived = waitFor([&] { return recorder.Log->size() == kSteady; });
    producer.join();
    ASSERT_TRUE(arrived);
    const auto frames = (vcl::THandOver::Clock::now() - start) / vcl::THandOver::kFrame;
    EXPECT_LE(vcl::THandOver::Instance().WakeUps() - wakeUps, static_cast<std::uint64_t>(frames + 2));
}

// A waker may pace a steady stream itself and stop once it dries up: a call after a
// few quiet frames, and calls from another thread at any moment of that, still arrive.
TEST_F(HandOverTest, CallsAfterAStreamStopsAndAfterQuietFramesArrive) {
    TRecorder recorder(nullptr);
    std::size_t expected = 0;
    for (int round = 0; round < 5; ++round) {
        std::thread producer([&] {
            for (int i = 0; i < 50; ++i) {  // some frames of a timer ticking every millisecond
                TThread::Queue<&TRecorder::A>(&recorder);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        expected += 50;
        const bool arrived = waitFor([&] { return recorder.Log->size() == expected; });
        producer.join();
        ASSERT_TRUE(arrived) << "round " << round;
        // Quiet frames, handled as the loop would, and then one call alone.
        const auto quietUntil = vcl::THandOver::Clock::now() + (round + 1) * vcl::THandOver::kFrame;
        ASSERT_TRUE(waitFor([&] { return vcl::THandOver::Clock::now() > quietUntil; }));
        std::thread([&] { TThread::Queue<&TRecorder::B>(&recorder); }).join();
        ++expected;
        ASSERT_TRUE(waitFor([&] { return recorder.Log->size() == expected; })) << "round " << round;
    }
}

TEST_F(HandOverTest, ARefusedWakeUpLeavesTheHandOverAbleToPostAgain) {
    if (!test::refuseWakeUps(1)) GTEST_SKIP() << "this desktop refuses no wake-up";
    TRecorder recorder(nullptr);
    const auto wakeUps = vcl::THandOver::Instance().WakeUps();
    std::thread([&] { TThread::Queue<&TRecorder::A>(&recorder); }).join();
    ASSERT_EQ(test::refusalsLeft(), 0) << "the call asked for no wake-up";
    EXPECT_EQ(vcl::THandOver::Instance().WakeUps(), wakeUps) << "a refused wake-up counted as on its way";

    // The next call posts again, and brings the first with it.
    std::thread([&] { TThread::Queue<&TRecorder::B>(&recorder); }).join();
    ASSERT_TRUE(waitFor([&] { return recorder.Log->size() == 2; }));
    EXPECT_EQ(*recorder.Log, (std::vector<int>{0, 1}));
}

// A call right after a delivery waits for the frame's end on the frame timer; when the
// system refuses the timer, the call is delivered at once. Rounds of a delivery and a
// call right after it, until the timer was refused once.
TEST_F(HandOverTest, ARefusedFrameTimerDeliversAtOnce) {
    if (!test::refuseFrameTimers(1)) GTEST_SKIP() << "this desktop refuses no timer";
    TRecorder recorder(nullptr);
    for (std::size_t round = 0; round < 100 && test::refusalsLeft() > 0; ++round) {
        std::thread([&] { TThread::Queue<&TRecorder::A>(&recorder); }).join();
        ASSERT_TRUE(waitFor([&] { return recorder.Log->size() == 2 * round + 1; }));
        std::thread([&] { TThread::Queue<&TRecorder::B>(&recorder); }).join();
        ASSERT_TRUE(waitFor([&] { return recorder.Log->size() == 2 * round + 2; })) << "stuck in round " << round;
    }
    EXPECT_EQ(test::refusalsLeft(), 0) << "no call came within a frame of its delivery";
}

TEST_F(HandOverTest, CheckSynchronizeRunsWhatIsQueuedAtOnce) {
    TRecorder recorder(nullptr);
    std::thread([&] {
        TThread::Queue<&TRecorder::A>(&recorder);
        TThread::Queue<&TRecorder::B>(&recorder);
    }).join();
    CheckSynchronize();  // no event handled
    EXPECT_EQ(*recorder.Log, (std::vector<int>{0, 1}));
}

// Destroys a victim from inside a queued call.
class TKiller : public TComponent {
public:
    using TComponent::TComponent;
    void Kill() {
        delete Victim;
        Victim = nullptr;
    }
    TComponent* Victim = nullptr;
};

// Runs the event loop in its destructor, as a box shown there would.
class TLoopingRecorder : public TRecorder {
public:
    using TRecorder::TRecorder;
    ~TLoopingRecorder() override { test::handlePosted(); }
};

TEST_F(HandOverTest, CallsForADestroyedComponentNeverRun) {
    std::vector<int> deadLog, aliveLog;
    TRecorder alive(nullptr, &aliveLog);

    auto* deleted = new TRecorder(nullptr, &deadLog);  // destroyed before the loop runs
    std::thread([&] { TThread::Queue<&TRecorder::A>(deleted); }).join();
    delete deleted;

    TKiller killer(nullptr);  // destroyed by a call queued before its own
    killer.Victim = new TRecorder(nullptr, &deadLog);
    TThread::Queue<&TKiller::Kill>(&killer);
    TThread::Queue<&TRecorder::A>(static_cast<TRecorder*>(killer.Victim));

    auto* owner = new TComponent(nullptr);  // destroyed by its owner, looping as it goes
    auto* looping = new TLoopingRecorder(owner, &deadLog);
    TThread::Queue<&TRecorder::B>(looping);
    TThread::Queue<&TRecorder::B>(&alive);  // ensures the loop has a call to run
    delete owner;

    TThread::Queue<&TRecorder::C>(&alive);
    ASSERT_TRUE(waitFor([&] { return aliveLog.size() == 2; }));
    EXPECT_EQ(aliveLog, (std::vector<int>{1, 2}));
    EXPECT_TRUE(deadLog.empty());
}

TEST_F(HandOverTest, AnExceptionFromAQueuedCallIsShownAndLaterCallsRun) {
    TRecorder recorder(nullptr);
    TThread::Queue<&TRecorder::Fail>(&recorder);
    TThread::Queue<&TRecorder::A>(&recorder);
    ASSERT_TRUE(waitFor([&] { return recorder.Log->size() == 1; }));
    const std::vector<std::string> boxes = test::takeBoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "queued call failed.");
}

}  // namespace
