// The hand-over without a desktop: a waker of the tests' own, whose wake-ups and frame
// timer the test's thread handles itself when it handles what was posted, as an event
// loop would. Boxes go to MessageBoxA's presenter, which records them.
#include "HandOver.h"
#include "HandOverDelivery.h"

#include <platform/MessageBoxPresenter.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace test {
namespace {

using Clock = vcl::THandOver::Clock;

// Takes one of the refusals left, if there is one.
bool takeOne(std::atomic<int>& left) {
    int count = left.load();
    while (count > 0 && !left.compare_exchange_weak(count, count - 1)) {}
    return count > 0;
}

class TestWaker : public vcl::THandOverWaker {
public:
    // Any thread, with the queue's lock held.
    bool PostWakeUp() override {
        if (takeOne(refusedWakeUps_)) return false;
        posted_.store(true);
        return true;
    }

    // The test's thread.
    bool StartFrameTimer(std::chrono::milliseconds period) noexcept override {
        if (takeOne(refusedFrameTimers_)) return false;
        period_ = period;
        nextTick_ = Clock::now() + period;
        frameTimer_ = true;
        return true;
    }

    void StopFrameTimer() noexcept override { frameTimer_ = false; }

    std::atomic<int> refusedWakeUps_{0};
    std::atomic<int> refusedFrameTimers_{0};

    // The test's thread: the wake-up, if one was posted, then the frame timer's tick,
    // if due.
    void handlePosted() {
        if (posted_.exchange(false)) vcl::THandOver::Instance().WokenUp();
        if (frameTimer_ && Clock::now() >= nextTick_) {
            nextTick_ = Clock::now() + period_;
            vcl::THandOver::Instance().FrameEnded();
        }
    }

private:
    std::atomic<bool> posted_{false};
    bool frameTimer_ = false;
    std::chrono::milliseconds period_{0};
    Clock::time_point nextTick_;
};

TestWaker* waker = nullptr;  // the hand-over's, while it is attached

std::mutex boxesLock;
std::vector<std::string> boxTexts;

int recordBox(HWND, LPCSTR text, LPCSTR, UINT) {
    const std::lock_guard lock(boxesLock);
    boxTexts.emplace_back(text ? text : "");
    return IDOK;
}

}  // namespace

void startDelivery() {
    platform::setMessageBoxPresenter(&recordBox);
    takeBoxTexts();
    auto attached = std::make_unique<TestWaker>();
    waker = attached.get();
    vcl::THandOver::Instance().Attach(std::move(attached));
}

void stopDelivery() {
    vcl::THandOver::Instance().Detach();
    waker = nullptr;
    platform::setMessageBoxPresenter(nullptr);
}

void handlePosted() { waker->handlePosted(); }

bool refuseWakeUps(int count) {
    waker->refusedWakeUps_ = count;
    return true;
}

bool refuseFrameTimers(int count) {
    waker->refusedFrameTimers_ = count;
    return true;
}

int refusalsLeft() { return waker->refusedWakeUps_ + waker->refusedFrameTimers_; }

std::vector<std::string> takeBoxTexts() {
    const std::lock_guard lock(boxesLock);
    return std::exchange(boxTexts, {});
}

}  // namespace test
