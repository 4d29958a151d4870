// The timer service's events and the one thread that runs their callbacks.
//
// Invariants, kept under mutex_:
// - every live event is in events_ and in heap_, but a one-shot event whose tick is in
//   the batch being delivered, which has left the heap;
// - an event killed while ticks of it are in the batch being delivered (batchInFlight_)
//   waits in leaving_ until the batch is over; a one-shot event that fired leaves events_
//   after its batch;
// - resolutionZeroEvents_ counts the live events of resolution 0;
// - while the service thread sleeps or waits on the clock (or is about to), it does so
//   until waitingUntil_, so a set() of an event due before then must wake it; otherwise
//   waitingUntil_ is the earliest time, before every due time;
// - a callback runs without the lock, so it may set and kill events itself.
//
// Delivery: the thread plans its next wake-up (plan_, WakePlan.h) and sleeps until then;
// on waking it takes the lock once, takes every tick due by the plan's time from the top
// of the heap in order of due time into batch_, moving each periodic event to its next
// due time in place, and lets go; then it runs the batch's callbacks, reads the clock
// once and takes the lock again for the next plan. A kill meanwhile marks the event's
// ticks in the batch (their state), which the thread then skips: before each callback it
// publishes the event it is about to run (runningId_) and then reads the tick's state,
// while a kill changes the state and then reads runningId_, with fences between
// (AsymmetricFence.h), so either the callback does not start or the kill sees it and
// waits for it to return; after the callback, runningId_ and killersWaiting_ alike.
// The thread reads the clock after each callback of a small batch (a wake-up for a few
// events costs far more than the reading), and of any batch after one that ran past a
// due time of its own ticks: an event whose own callback overran its period then gives
// up the ticks that fell due meanwhile (CatchUp.h), and the others keep theirs.
//
// fork(): no lock is taken around it, so the parent's ticks go on while it runs. The
// child leaves its copy of the parent's scheduler alone (its lock may be held by a thread
// the child does not have) and makes a fresh one, with a thread of its own, on its first
// call; identifiers are counted for the whole process, so that one the child inherits (in
// a copy of a timer) names none of its own events.
#pragma once

#include "AsymmetricFence.h"
#include "CallbackSlack.h"
#include "ClockWaitBudget.h"
#include "DeadlineHeap.h"
#include "PriorityInheritingMutex.h"
#include "TimerEvent.h"
#include "WakeLateness.h"
#include "WakePlan.h"
#include "WakeSignal.h"

#include <mmsystem.h>

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::timer_service {

class EventScheduler {
public:
    // The one scheduler of the process, never destroyed, so that a timer killed during
    // static destruction still finds it; a child made by fork() makes its own.
    static EventScheduler& instance();

    // Returns the new event's identifier, or 0 when the thread cannot run (it could not
    // start, or the service's stop has begun). Its first tick is due at start + period.
    // Arguments are checked by the caller.
    UINT set(Clock::time_point start, std::chrono::nanoseconds period,
             std::chrono::nanoseconds resolution, bool periodic, LPTIMECALLBACK callback,
             DWORD_PTR user);

    // False for an unknown identifier. Either way, waits for a running callback of the
    // identifier unless called on the service thread itself.
    bool kill(UINT id);

    std::size_t liveEventCount();
    std::uint64_t ticksDelivered();

private:
    using Lock = std::unique_lock<PriorityInheritingMutex>;

    // Whether a tick's callback may still start: what the service thread reads before the
    // callback, without the lock, and a kill changes.
    enum class TickState : std::uint8_t {
        live,
        killed,
        fired,  // of a one-shot event, whose callback has started
    };

    // A tick taken for delivery, with what its callback needs, so that running it reads
    // no event.
    struct Tick {
        Tick(TimerEvent& taken, Clock::time_point next)
            : event(&taken), callback(taken.callback), user(taken.user), id(taken.id), periodic(taken.periodic),
              nextDue(next) {}
        // For the vector, which copies only while empty.
        Tick(const Tick& other)
            : event(other.event), callback(other.callback), user(other.user), id(other.id),
              periodic(other.periodic), state(other.state.load()), nextDue(other.nextDue) {}
        Tick& operator=(const Tick&) = delete;

        TimerEvent* event;
        LPTIMECALLBACK callback;
        DWORD_PTR user;
        UINT id;
        bool periodic;
        std::atomic<TickState> state{TickState::live};
        Clock::time_point nextDue;  // of the event's next tick, as taken; periodic only
    };

    // A callback in a timed batch that overran its period: when it started and returned.
    struct Overrun {
        const Tick* tick;
        Clock::time_point started, ended;
    };

    // Batches of at most so many ticks have each callback timed.
    static constexpr std::size_t kTimedBatch = 4;

    EventScheduler() = default;

    void run() noexcept;  // an exception escaping a callback ends the process
    // Lets go of the lock until the plan's time (without a plan, for ever), a set() of an
    // event due earlier, or the stop; takes it back before returning, and returns the
    // clock as it last read it. now: the clock as the caller last read it, before the
    // plan's time.
    Clock::time_point wait(Clock::time_point now, const WakePlan* plan, Lock& lock);
    // Takes the heap's first tick into batch_, its event (if periodic) on to its next.
    void takeTop(Clock::time_point now);
    // Runs batch_'s callbacks without the lock, each timed if asked (into overruns_);
    // returns the clock after them. now: the clock before them.
    Clock::time_point deliver(Clock::time_point now, bool timed, Lock& lock);
    template <bool Expedited>  // AsymmetricFence::ServiceSide
    Clock::time_point runBatch(Clock::time_point now, bool timed);
    // After a batch, under the lock: its events, and those that left meanwhile.
    // oneShots: whether the batch took a tick of a one-shot event.
    void settle(bool oneShots);
    void forget(const TimerEvent& event);  // as it leaves events_
    bool startThread();   // under mutex_
    void stopThread();    // at main()'s stop of the services, and at exit
    bool onServiceThread() const;
    UINT unusedId();      // under mutex_

    PriorityInheritingMutex mutex_;
    AsymmetricFence fence_;
    WakeSignal wake_;      // the service thread: a new first due time, or stop
    WakeSignal finished_;  // killers: a callback returned
    std::unordered_map<UINT, std::unique_ptr<TimerEvent>> events_;
    std::vector<std::unique_ptr<TimerEvent>> leaving_;  // room for every live event
    DeadlineHeap heap_;
    WakePlan plan_{};       // the service thread's alone
    bool planned_ = false;  // plan_ is that of the coming wake-up
    std::vector<std::uint32_t> planStack_;  // room for every live event; the service thread's
    std::vector<Tick> batch_;  // the service thread's, read without the lock while delivered
    bool batchInFlight_ = false;  // batch_ is being delivered
    std::vector<Overrun> overruns_;  // of the batch; the service thread's, written while delivered
    // Room for every live event, made by set() in these (the batch in flight reads batch_
    // and pushes onto overruns_ without the lock), and swapped in before the next batch.
    std::vector<Tick> spareBatch_;
    std::vector<Overrun> spareOverruns_;
    bool overran_ = false;     // the next batch is timed, after one that overran or may have
    pthread_t thread_{};  // the service thread, once threadStarted_
    std::atomic<bool> threadStarted_{false};
    std::once_flag joined_;
    std::uint64_t lastSerial_ = 0;
    std::atomic<UINT> runningId_{0};  // whose callback runs, or is about to, or 0
    std::atomic<std::uint64_t> ticksDelivered_{0};  // callbacks started; the service thread writes
    std::atomic<unsigned> killersWaiting_{0};
    std::size_t resolutionZeroEvents_ = 0;  // the clock-wait budget counts only while there are
    Clock::time_point waitingUntil_ = Clock::time_point::min();
    WakeLateness wakeLateness_;        // the service thread's alone
    ClockWaitBudget clockWaitBudget_;  // the service thread's alone
    CallbackSlack callbackSlack_;      // the service thread's alone
    std::atomic<bool> stopping_{false};  // written under mutex_; the batch reads it without
};

}  // namespace platform::timer_service
