// The queue behind TThread::Queue: calls from any thread, run on the window's thread.
//
// Producers add {component, call} under a lock. The first call after a delivery posts
// one wake-up event; later ones post nothing until the window's thread has taken the
// batch. The window's thread takes the whole queue in one swap and runs it outside the
// lock. Both buffers keep their capacity, so steady traffic allocates nothing per call.
//
// Delivery is paced to the display: at most one batch a frame. A steady stream (a timer
// ticking every millisecond) then costs the window one wake-up and one repaint a frame
// instead of one each call, and a repaint costs far more than the calls; a call after a
// quiet frame still runs at once.
//
// A call that opens a modal box runs a nested event loop, which may deliver too: the
// running buffer and its cursor are shared, so the nested delivery finishes the batch
// where the outer one stands before it takes the next, and order holds.
#pragma once

#include <vcl/Classes.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

class QObject;
class QTimer;

namespace vcl {

class THandOver {
public:
    using Call = void (*)(TComponent* component);
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kFrame{16};  // a display's refresh at 60 Hz

    static THandOver& Instance();

    void Queue(TComponent* component, Call call);  // any thread
    void Forget(TComponent* component);           // window's thread

    // Starts delivering on the calling (window's) thread; posts a wake-up for calls
    // queued before. Detach drops every call still queued and stops delivering.
    void Attach();
    void Detach();

    // Runs every call queued so far, now, whatever the pacing. Window's thread only.
    void DeliverNow();

    // Wake-ups posted so far, for tests of the coalescing.
    std::uint64_t WakeUps() const { return FWakeUps.load(); }

    void WokenUp();  // window's thread: a wake-up event, or the frame timer

private:
    struct TEntry {
        TComponent* Component;  // nullptr once forgotten while running
        Call Run;
    };

    void Deliver();     // one batch, after what remains of the running one
    void RunBatch();    // what remains of FRunning
    void PostWakeUp();  // with FLock held

    std::mutex FLock;
    std::vector<TEntry> FPending;  // guarded by FLock
    QObject* FReceiver = nullptr;  // guarded by FLock
    bool FWakeUpPosted = false;    // guarded by FLock: a wake-up or the frame timer is on its way
    std::vector<TEntry> FRunning;  // window's thread only
    std::size_t FNext = 0;         // window's thread only: the next of FRunning to run
    QTimer* FFrameTimer = nullptr;  // window's thread only
    Clock::time_point FNextDelivery{};  // window's thread only: not before the next frame
    std::atomic<std::uint64_t> FWakeUps{0};
};

}  // namespace vcl
