#include "HandOver.h"

#include "BatchedText.h"
#include "Dispatch.h"

#include <vcl/Thread.h>

#include <algorithm>
#include <utility>

namespace vcl {

THandOver& THandOver::Instance() {
    // Never destroyed: components destroyed in static destruction still forget here.
    static THandOver* const instance = new THandOver;
    return *instance;
}

void THandOver::PostWakeUp() {
    // One on its way is enough, and the frame timer, while it ticks, delivers anyway;
    // Attach posts for what came before it.
    if (!FWaker || FWakeUpPosted || FTicking) return;
    if (!FWaker->PostWakeUp()) return;  // refused: the next call tries again
    FWakeUpPosted = true;
    FWakeUps.fetch_add(1, std::memory_order_relaxed);
}

void THandOver::Queue(TComponent* component, Call call) {
    const std::lock_guard lock(FLock);
    if (!FPending.empty() && FPending.back().Component == component && FPending.back().Run == call)
        ++FPending.back().Count;
    else
        FPending.push_back({component, call, 1});
    PostWakeUp();
}

void THandOver::Forget(TComponent* component) {
    {
        const std::lock_guard lock(FLock);
        std::erase_if(FPending, [&](const TEntry& entry) { return entry.Component == component; });
    }
    // From the entry that runs now on: the rest of its run is dropped too.
    for (std::size_t i = FNext; i < FRunning.size(); ++i)
        if (FRunning[i].Component == component) FRunning[i].Component = nullptr;
}

std::size_t THandOver::QueuedEntries() {
    const std::lock_guard lock(FLock);
    return FPending.size();
}

void THandOver::Attach(std::unique_ptr<THandOverWaker> waker) {
    const std::lock_guard lock(FLock);
    if (FWaker) return;
    FWaker = std::move(waker);
    if (!FPending.empty()) PostWakeUp();
}

void THandOver::Detach() {
    std::unique_ptr<THandOverWaker> waker;
    {
        const std::lock_guard lock(FLock);
        std::swap(waker, FWaker);
        FPending.clear();
        FWakeUpPosted = false;
        FTicking = false;
    }
    FRunning.clear();
    FNext = 0;
    waker.reset();  // outside the lock: it may wait for its own thread's events
}

void THandOver::SetTicking(bool ticking) {
    const std::lock_guard lock(FLock);
    FTicking = ticking;
}

void THandOver::WokenUp() noexcept {
    // The frame timer delivers while it ticks: a wake-up that came with it has nothing
    // to add.
    if (FTicking) return;
    {
        // Nor has one whose calls were forgotten, or taken by CheckSynchronize; the
        // next call posts again.
        const std::lock_guard lock(FLock);
        if (FPending.empty()) {
            FWakeUpPosted = false;
            return;
        }
    }
    const Clock::time_point now = Clock::now();
    if (now < FNextDelivery) {
        // Delivered less than a frame ago: the rest waits for the frame's end. The
        // wake-up stays marked as posted, so producers post nothing meanwhile, and
        // from then on the timer ticks. FWaker changes only on this thread: no lock
        // while the timer starts, which would hold up every producer.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(FNextDelivery - now);
        if (FWaker && FWaker->StartFrameTimer(wait)) {
            FPeriod = wait;
            SetTicking(true);
            return;
        }
        // No timer to wait with: at once, rather than never.
    }
    Deliver();
}

void THandOver::FrameEnded() noexcept {
    if (!FTicking || !FWaker) return;  // a tick that was on its way when the timer stopped
    bool idle = false;
    {
        const std::lock_guard lock(FLock);
        idle = FPending.empty();
        if (idle) FTicking = FWakeUpPosted = false;  // from now on the next call posts a wake-up
    }
    if (idle) {
        FWaker->StopFrameTimer();
        return;
    }
    // The first period was what was left of a frame; from now on, a frame. Refused,
    // the timer keeps its period and the next tick asks again.
    if (FPeriod != kFrame && FWaker->StartFrameTimer(kFrame)) FPeriod = kFrame;
    Deliver();
}

void THandOver::Deliver() {
    const TTextWritesHeld held;  // what the calls write to edits is written once, at the end
    RunBatch();  // what a delivery interrupted by a nested loop left
    {
        const std::lock_guard lock(FLock);
        FRunning.clear();
        FNext = 0;
        std::swap(FRunning, FPending);
        FWakeUpPosted = false;  // calls from now on need a wake-up, or a tick, of their own
    }
    FNextDelivery = Clock::now() + kFrame;
    RunBatch();
}

void THandOver::RunBatch() {
    while (FNext < FRunning.size()) {
        TEntry& entry = FRunning[FNext];
        if (entry.Count == 0 || !entry.Component || entry.Component->IsDestroying()) {
            ++FNext;
            continue;
        }
        // Taken before it runs: a nested delivery goes on with the next, and a copy,
        // as a nested delivery may swap the buffer.
        --entry.Count;
        TComponent* const component = entry.Component;
        const Call run = entry.Run;
        Dispatch([&] { run(component); });
    }
}

void THandOver::DeliverNow() {
    for (;;) {
        Deliver();
        const std::lock_guard lock(FLock);
        if (FPending.empty()) return;
    }
}

}  // namespace vcl

void TThread::Queue(TComponent* component, Call call) {
    vcl::THandOver::Instance().Queue(component, call);
}

void TThread::RemoveQueuedEvents(TComponent* component) {
    vcl::THandOver::Instance().Forget(component);
}

void CheckSynchronize() {
    vcl::THandOver::Instance().DeliverNow();
}
