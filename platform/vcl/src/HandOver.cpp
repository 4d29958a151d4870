/*
 * Carries calls from any thread to the window's thread. Queue appends to FPending under the lock
 * and posts an event to the receiver, whose handler calls Drain; that swaps the batch into
 * FRunning and runs it with the lock released, so a call may itself queue more.
 */
#include "HandOver.h"

#include "Dispatch.h"

#include <vcl/Thread.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <utility>

namespace vcl {
namespace {

const QEvent::Type kWakeUp = static_cast<QEvent::Type>(QEvent::registerEventType());

// A QObject gets its events on the thread that made it, hence Attach belongs on the window's
// thread.
class TReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != kWakeUp) return QObject::event(event);
        THandOver::Instance().Drain();
        return true;
    }
};

}  // namespace

THandOver& THandOver::Instance() {
    // Never destroyed: components that outlive static destruction still forget here.
    static THandOver* const instance = new THandOver;
    return *instance;
}

void THandOver::PostWakeUp() {
    if (!FReceiver) return;  // Attach posts one
    FWakeUps.fetch_add(1, std::memory_order_relaxed);
    QCoreApplication::postEvent(FReceiver, new QEvent(kWakeUp));
}

void THandOver::Queue(TComponent* component, Call call) {
    const std::lock_guard lock(FLock);
    FPending.push_back({component, call});
    // Three calls queued before a drain give sizes 1, 2, 3 and one event.
    if (FPending.size() == 1) PostWakeUp();
}

void THandOver::Forget(TComponent* component) {
    {
        const std::lock_guard lock(FLock);
        std::erase_if(FPending, [&](const TEntry& entry) { return entry.Component == component; });
    }
    // Cleared rather than erased, as a Drain further up the stack may be counting through these
    // entries.
    for (std::size_t i = FNext; i < FRunning.size(); ++i)
        if (FRunning[i].Component == component) FRunning[i].Component = nullptr;
}

void THandOver::Attach() {
    const std::lock_guard lock(FLock);
    if (FReceiver) return;
    FReceiver = new TReceiver;
    if (!FPending.empty()) PostWakeUp();
}

void THandOver::Detach() {
    QObject* receiver = nullptr;
    {
        const std::lock_guard lock(FLock);
        std::swap(receiver, FReceiver);
        FPending.clear();
    }
    // An outer Drain still running then finds nothing left and ends.
    FRunning.clear();
    FNext = 0;
    delete receiver;  // with any wake-up still posted to it
}

void THandOver::Drain() {
    for (;;) {
        while (FNext < FRunning.size()) {
            // FNext moves on before the call: if A of {A, B} opens a nested loop, that runs B next
            // and A is not repeated.
            const TEntry entry = FRunning[FNext++];  // a copy: a nested drain may swap
            if (entry.Component && !entry.Component->IsDestroying())
                Dispatch([&] { entry.Run(entry.Component); });
        }
        const std::lock_guard lock(FLock);
        FRunning.clear();
        FNext = 0;
        // Tested under the lock, so a call queued after this finds the queue empty and posts a new
        // event.
        if (FPending.empty()) return;
        std::swap(FRunning, FPending);
    }
}

}  // namespace vcl

void TThread::Queue(TComponent* component, Call call) {
    vcl::THandOver::Instance().Queue(component, call);
}

// Window's thread only, since Forget touches FRunning without the lock.
void TThread::RemoveQueuedEvents(TComponent* component) {
    vcl::THandOver::Instance().Forget(component);
}
