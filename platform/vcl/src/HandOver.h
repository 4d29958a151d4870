// The queue behind TThread::Queue: calls from any thread, run on the window's thread.
//
// Producers add {component, call} under a lock and post one wake-up event when the
// queue turns from empty to non-empty; the window's thread takes the whole queue in
// one swap and runs it outside the lock. Both buffers keep their capacity, so steady
// traffic allocates nothing per call. A call that opens a modal box runs a nested
// event loop, which may drain again: the running buffer and its cursor are shared,
// so the nested drain goes on where the outer one stands and order holds.
#pragma once

#include <vcl/Classes.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class QObject;

namespace vcl {

class THandOver {
public:
    using Call = void (*)(TComponent* component);

    static THandOver& Instance();

    void Queue(TComponent* component, Call call);  // any thread
    void Forget(TComponent* component);           // window's thread

    // Starts delivering on the calling (window's) thread; posts a wake-up for calls
    // queued before. Detach drops every call still queued and stops delivering.
    void Attach();
    void Detach();

    // Wake-ups posted so far, for tests of the coalescing.
    std::uint64_t WakeUps() const { return FWakeUps.load(); }

    void Drain();  // window's thread, on a wake-up

private:
    struct TEntry {
        TComponent* Component;  // nullptr once forgotten while running
        Call Run;
    };

    void PostWakeUp();  // with FLock held

    std::mutex FLock;
    std::vector<TEntry> FPending;  // guarded by FLock
    QObject* FReceiver = nullptr;  // guarded by FLock
    std::vector<TEntry> FRunning;  // window's thread only
    std::size_t FNext = 0;         // window's thread only: the next of FRunning to run
    std::atomic<std::uint64_t> FWakeUps{0};
};

}  // namespace vcl
