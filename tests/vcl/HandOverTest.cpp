// TThread::Queue: calls from another thread reach the window's thread, all of them,
// in order, coalesced into few wake-ups, and calls of one method on one component in a
// row into one entry; calls for destroyed components never run; a wake-up or a frame
// timer that the system refuses gets nothing stuck.
// The same tests run on a waker of the tests' own, without a desktop, and on each
// backend's waker (HandOverDelivery.h).
#include "HandOver.h"
#include "HandOverDelivery.h"

#include <WaitUntil.h>
#include <vcl/Classes.h>
#include <vcl/SysUtils.h>
#include <vcl/Thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kCalls = 100000;

// Records which of its methods ran, in order (window's thread only): 0, 1 and 2 for A,
// B and C, plus ten times its id.
class TRecorder : public TComponent {
public:
    explicit TRecorder(TComponent* Owner, std::vector<int>* log = nullptr, int id = 0)
        : TComponent(Owner), Log(log ? log : &FOwnLog), Id(id) {}
    void A() { Log->push_back(10 * Id); }
    void B() { Log->push_back(10 * Id + 1); }
    void C() { Log->push_back(10 * Id + 2); }
    void Fail() { throw Exception("queued call failed"); }
    std::vector<int>* const Log;
    const int Id;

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

// Runs of calls of one method on one component, interleaved with others, queued while
// the window's thread handles nothing: each run is one entry however long, and every
// call arrives, in order.
TEST_F(HandOverTest, ARunOfCallsOfOneMethodIsOneEntryAndEveryCallArrivesInOrder) {
    std::vector<int> log;
    TRecorder first(nullptr, &log, 1), second(nullptr, &log, 2);
    struct Run {
        TRecorder* recorder;
        int method;  // 0, 1, 2: A, B, C
        int calls;
    };
    const Run runs[] = {{&first, 0, 3}, {&first, 1, 2},      {&second, 1, 4}, {&first, 1, 1},
                        {&first, 0, 1}, {&first, 2, kCalls}, {&second, 2, 1}, {&second, 0, 7}};
    std::vector<int> expected;
    for (const Run& run : runs) expected.insert(expected.end(), run.calls, 10 * run.recorder->Id + run.method);
    std::thread([&] {
        for (const Run& run : runs)
            for (int i = 0; i < run.calls; ++i) {
                switch (run.method) {
                case 0: TThread::Queue<&TRecorder::A>(run.recorder); break;
                case 1: TThread::Queue<&TRecorder::B>(run.recorder); break;
                default: TThread::Queue<&TRecorder::C>(run.recorder); break;
                }
            }
    }).join();
    EXPECT_EQ(vcl::THandOver::Instance().QueuedEntries(), std::size(runs));
    ASSERT_TRUE(waitFor([&] { return log.size() == expected.size(); }));
    EXPECT_TRUE(log == expected);
}

// Each call of a run goes through the dispatch on its own: each that throws is shown,
// and what follows runs.
TEST_F(HandOverTest, EveryCallOfARunRunsThroughTheDispatch) {
    TRecorder recorder(nullptr);
    std::thread([&] {
        for (int i = 0; i < 3; ++i) TThread::Queue<&TRecorder::Fail>(&recorder);
        TThread::Queue<&TRecorder::A>(&recorder);
    }).join();
    ASSERT_TRUE(waitFor([&] { return recorder.Log->size() == 1; }));
    EXPECT_EQ(test::takeBoxTexts(), std::vector<std::string>(3, "queued call failed."));
}

// Counts its calls, and is destroyed by the one it was told to (or, told 0, forgets
// its calls before any runs).
class TShortLived : public TComponent {
public:
    TShortLived(std::vector<int>* log, int lastCall) : TComponent(nullptr), FLog(log), FLastCall(lastCall) {}
    void Call() {
        FLog->push_back(++FCalls);
        if (FCalls == FLastCall) delete this;
    }

private:
    std::vector<int>* const FLog;
    const int FLastCall;
    int FCalls = 0;
};

// A component whose run of calls is queued and that goes in the middle of it: the rest
// of its run never runs, and what was queued after it does.
TEST_F(HandOverTest, AComponentThatGoesInTheMiddleOfItsRunGetsNoMoreOfIt) {
    constexpr int kRun = 10;
    for (const int lastCall : {0, 1, 5, kRun - 1}) {
        SCOPED_TRACE("destroyed by call " + std::to_string(lastCall));
        std::vector<int> log;
        TRecorder after(nullptr);
        auto* shortLived = new TShortLived(&log, lastCall);
        std::thread([&] {
            for (int i = 0; i < kRun; ++i) TThread::Queue<&TShortLived::Call>(shortLived);
            TThread::Queue<&TRecorder::A>(&after);
        }).join();
        if (lastCall == 0) TThread::RemoveQueuedEvents(shortLived);
        ASSERT_TRUE(waitFor([&] { return after.Log->size() == 1; }));
        std::vector<int> expected;
        for (int i = 1; i <= lastCall; ++i) expected.push_back(i);
        EXPECT_EQ(log, expected);
        if (lastCall == 0) delete shortLived;
    }
}

// The calls that a wake-up, or a tick of the frame timer, was coming for are all
// forgotten before it comes: it finds nothing, and the next call is delivered all the
// same.
TEST_F(HandOverTest, AWakeUpOrATickThatFindsItsCallsForgottenLeavesNothingStuck) {
    for (const bool ticking : {false, true}) {
        SCOPED_TRACE(ticking ? "the frame timer's tick" : "the wake-up");
        TRecorder alive(nullptr);
        // A quiet frame, and then a delivery at once: a call within the frame after it
        // posts a wake-up, which starts the frame timer.
        ASSERT_TRUE(waitFor([&] { return !vcl::THandOver::Instance().FrameTimerRuns(); }));
        const auto quietUntil = vcl::THandOver::Clock::now() + vcl::THandOver::kFrame;
        ASSERT_TRUE(waitFor([&] { return vcl::THandOver::Clock::now() > quietUntil; }));
        std::thread([&] { TThread::Queue<&TRecorder::A>(&alive); }).join();
        ASSERT_TRUE(waitFor([&] { return alive.Log->size() == 1; }));
        auto* gone = new TRecorder(nullptr);
        std::thread([&] { TThread::Queue<&TRecorder::A>(gone); }).join();
        if (ticking) {
            test::handlePosted();  // the wake-up, which starts the frame timer
            if (!vcl::THandOver::Instance().FrameTimerRuns()) GTEST_SKIP() << "the call came a frame late";
        }
        delete gone;
        ASSERT_TRUE(waitFor([&] { return !vcl::THandOver::Instance().FrameTimerRuns(); }));
        std::thread([&] { TThread::Queue<&TRecorder::B>(&alive); }).join();
        ASSERT_TRUE(waitFor([&] { return alive.Log->size() == 2; }));
    }
}

// While calls keep coming the frame timer ticks; once they stop, it stops.
TEST_F(HandOverTest, TheFrameTimerStopsOnceCallsStop) {
    TRecorder recorder(nullptr);
    bool ticked = false;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i) {  // a timer ticking every millisecond
            TThread::Queue<&TRecorder::A>(&recorder);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });
    const bool arrived = waitFor([&] {
        ticked = ticked || vcl::THandOver::Instance().FrameTimerRuns();
        return done && recorder.Log->size() == 100;
    });
    producer.join();
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(ticked) << "a steady stream was delivered without the frame timer";
    EXPECT_TRUE(waitFor([&] { return !vcl::THandOver::Instance().FrameTimerRuns(); }));
}

}  // namespace
