// The queue behind TThread::Queue: calls from any thread, run on the window's thread.
//
// Producers add {component, call} under a lock. A call of the same method on the same
// component as the last one queued counts one more on that entry instead of adding
// one, so a steady stream (a timer's tick) costs no memory however long the window's
// thread is held up; each counted call still runs, in order, through the dispatch. The
// window's thread takes the whole queue in one swap and runs it outside the lock. Both
// buffers keep their capacity, so steady traffic allocates nothing per call.
//
// Delivery is paced to the display: at most one batch a frame. The first call after a
// delivery posts one wake-up; later ones post nothing until the window's thread has
// taken the batch. A wake-up a frame or more after the last delivery delivers at once;
// one sooner starts the frame timer, which ends the frame and then ticks once a frame
// for as long as calls keep coming, each tick delivering what came since the last.
// While it ticks, producers post nothing; the first tick that finds nothing stops it.
// A steady stream (a timer ticking every millisecond) so costs the window one timer
// tick and one repaint a frame instead of a wake-up and a repaint a call, and a repaint
// costs far more than the calls (under Wine, so do a posted message and each start or
// stop of a timer: each is a round trip to the wine server). A call after a quiet
// frame still runs at once. What the calls of a batch write to edits is written to
// their widgets once, at the batch's end (BatchedText.h).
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
// The queue and its pacing are the same on every desktop; how the window's thread is
// woken and how its frame timer runs is its backend's THandOverWaker, which does only
// that.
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
    // THandOver::WokenUp soon. Must not block. False: the system refused, nothing is
    // on its way.
    virtual bool PostWakeUp() = 0;
    // Window's thread: have it call THandOver::FrameEnded once `period` has passed, and
    // again every `period` after, until stopped; a timer already running takes the new
    // period from now. False: the system refused (a running timer keeps its period).
    virtual bool StartFrameTimer(std::chrono::milliseconds period) noexcept = 0;
    // Window's thread: no more FrameEnded, but perhaps one already on its way.
    virtual void StopFrameTimer() noexcept = 0;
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

    // For tests of the coalescing: the wake-ups posted so far (refused ones not
    // counted), the entries queued and not yet taken (each a run of calls of one
    // method on one component), and whether the frame timer runs (window's thread).
    std::uint64_t WakeUps() const { return FWakeUps.load(); }
    std::size_t QueuedEntries();
    bool FrameTimerRuns() const { return FTicking; }

    // Window's thread: the waker's wake-up arrived, or its frame timer ticked. Each
    // queued call runs through Dispatch, so nothing escapes to the waker.
    void WokenUp() noexcept;
    void FrameEnded() noexcept;

private:
    struct TEntry {
        TComponent* Component;  // nullptr once forgotten while running
        Call Run;
        std::uint64_t Count;  // calls of Run on Component in a row, yet to run
    };

    void Deliver();     // one batch, after what remains of the running one
    void RunBatch();    // what remains of FRunning
    void PostWakeUp();  // with FLock held
    void SetTicking(bool ticking);

    std::mutex FLock;
    std::vector<TEntry> FPending;  // guarded by FLock
    // Written by Attach and Detach on the window's thread, under FLock; read under it
    // by producers, and without it on the window's thread.
    std::unique_ptr<THandOverWaker> FWaker;
    bool FWakeUpPosted = false;  // guarded by FLock: a wake-up is on its way, or the batch waits for a tick
    // Written on the window's thread under FLock, read under it by producers and
    // without it on the window's thread: the frame timer ticks, and delivers.
    bool FTicking = false;
    std::chrono::milliseconds FPeriod{0};  // window's thread only: the frame timer's
    std::vector<TEntry> FRunning;  // window's thread only
    std::size_t FNext = 0;         // window's thread only: the entry of FRunning that runs next
    Clock::time_point FNextDelivery{};  // window's thread only: not before the next frame
    std::atomic<std::uint64_t> FWakeUps{0};
};

}  // namespace vcl
