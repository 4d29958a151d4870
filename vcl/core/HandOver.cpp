#include "HandOver.h"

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
    if (!FWaker || FWakeUpPosted) return;  // Attach posts one; one on its way is enough
    if (!FWaker->PostWakeUp()) return;     // refused: the next call tries again
    FWakeUpPosted = true;
    FWakeUps.fetch_add(1, std::memory_order_relaxed);
}

void THandOver::Queue(TComponent* component, Call call) {
    const std::lock_guard lock(FLock);
    FPending.push_back({component, call});
    PostWakeUp();
}

void THandOver::Forget(TComponent* component) {
    {
        const std::lock_guard lock(FLock);
        std::erase_if(FPending, [&](const TEntry& entry) { return entry.Component == component; });
    }
    for (std::size_t i = FNext; i < FRunning.size(); ++i)
        if (FRunning[i].Component == component) FRunning[i].Component = nullptr;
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
    }
    FRunning.clear();
    FNext = 0;
    waker.reset();  // outside the lock: it may wait for its own thread's events
}

void THandOver::WokenUp() noexcept {
    const Clock::time_point now = Clock::now();
    if (now < FNextDelivery) {
        // Delivered less than a frame ago: the rest waits for the frame's end. The
        // wake-up stays marked as posted, so producers post nothing meanwhile.
        // FWaker changes only on this thread: no lock, which would hold up every
        // producer while the timer starts.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(FNextDelivery - now);
        if (FWaker && FWaker->StartFrameTimer(wait)) return;
        // No timer to wait with: at once, rather than never.
    }
    Deliver();
}

void THandOver::FrameEnded() noexcept { Deliver(); }

void THandOver::Deliver() {
    // FWaker changes only on this thread. A call that detaches it has that waker end
    // what it began.
    if (FWaker) FWaker->BatchBegins();
    RunBatch();  // what a delivery interrupted by a nested loop left
    {
        const std::lock_guard lock(FLock);
        FRunning.clear();
        FNext = 0;
        std::swap(FRunning, FPending);
        FWakeUpPosted = false;  // calls from now on need a wake-up of their own
    }
    FNextDelivery = Clock::now() + kFrame;
    RunBatch();
    if (FWaker) FWaker->BatchEnds();
}

void THandOver::RunBatch() {
    while (FNext < FRunning.size()) {
        const TEntry entry = FRunning[FNext++];  // a copy: a nested delivery may swap
        if (entry.Component && !entry.Component->IsDestroying())
            Dispatch([&] { entry.Run(entry.Component); });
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
