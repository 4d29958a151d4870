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
//
// A wake-up or a frame timer that the system refuses (a full message queue, no timer
// left) gets the hand-over stuck in no way: a refused wake-up leaves nothing marked as
// on its way, so the next call posts again and brings the earlier ones with it; a
// refused frame timer delivers at once instead.
//
// The queue is the same on every desktop; how the window's thread is woken, how it
// waits out the rest of a frame, and what it shows only at a batch's end is its
// backend's THandOverWaker.
#pragma once

#include <vcl/Classes.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vcl {

// How the backend reaches the window's thread for the hand-over.
class THandOverWaker {
public:
    virtual ~THandOverWaker() = default;
    // Any thread, with the queue's lock held: have the window's thread call
    // THandOver::WokenUp soon (or FrameEnded, where a frame timer of its own is about
    // to end a frame anyway). Must not block. False: the system refused, nothing is on
    // its way.
    virtual bool PostWakeUp() = 0;
    // Window's thread: have it call THandOver::FrameEnded once the time has passed.
    // False: the system refused, no call will come.
    virtual bool StartFrameTimer(std::chrono::milliseconds wait) noexcept = 0;
    // Window's thread: a batch of calls begins, and has ended. A call that runs an
    // event loop may nest a batch in its own. What the calls change on the screen may
    // wait for the end, to be shown once instead of once a call.
    virtual void BatchBegins() noexcept {}
    virtual void BatchEnds() noexcept {}
};

class THandOver {
public:
    using Call = void (*)(TComponent* component);
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kFrame{16};  // a display's refresh at 60 Hz

    static THandOver& Instance();

    void Queue(TComponent* component, Call call);  // any thread
    void Forget(TComponent* component);           // window's thread

    // Starts delivering on the calling (window's) thread through the waker, and wakes
    // it for calls queued before. Detach drops every call still queued, stops
    // delivering and destroys the waker (with whatever it had posted).
    void Attach(std::unique_ptr<THandOverWaker> waker);
    void Detach();

    // Runs every call queued so far, now, whatever the pacing. Window's thread only.
    void DeliverNow();

    // Wake-ups posted so far (refused ones not counted), for tests of the coalescing.
    std::uint64_t WakeUps() const { return FWakeUps.load(); }

    // Window's thread: the waker's wake-up arrived, or its frame timer ran out. Each
    // queued call runs through Dispatch, so nothing escapes to the waker.
    void WokenUp() noexcept;
    void FrameEnded() noexcept;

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
    // Written by Attach and Detach on the window's thread, under FLock; read under it
    // by producers, and without it on the window's thread.
    std::unique_ptr<THandOverWaker> FWaker;
    bool FWakeUpPosted = false;    // guarded by FLock: a wake-up or the frame timer is on its way
    std::vector<TEntry> FRunning;  // window's thread only
    std::size_t FNext = 0;         // window's thread only: the next of FRunning to run
    Clock::time_point FNextDelivery{};  // window's thread only: not before the next frame
    std::atomic<std::uint64_t> FWakeUps{0};
};

}  // namespace vcl
