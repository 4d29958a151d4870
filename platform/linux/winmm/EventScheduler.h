// The timer service's events and the one thread that runs their callbacks.
//
// Invariants, kept under mutex_:
// - every live event is in events_, and either in heap_ or in group_ (the ticks of the
//   coming wake-up, planned as plan_), and nowhere else;
// - resolutionZeroEvents_ counts the live events of resolution 0;
// - runningId_ and runningSerial_ name the event whose callback the service thread is
//   running, or are 0; the event may be gone from events_ meanwhile;
// - while the service thread sleeps or waits on the clock (or is about to), it does so
//   until waitingUntil_, so a set() of an event due before then must wake it; otherwise
//   waitingUntil_ is the earliest time, before every due time;
// - a callback runs without the lock, so it may set and kill events itself.
//
// fork(): no lock is taken around it, so the parent's ticks go on while it runs. The
// child leaves its copy of the parent's scheduler alone (its lock may be held by a thread
// the child does not have) and makes a fresh one, with a thread of its own, on its first
// call; identifiers are counted for the whole process, so that one the child inherits (in
// a copy of a timer) names none of its own events.
#pragma once

#include "CallbackSlack.h"
#include "ClockWaitBudget.h"
#include "DeadlineHeap.h"
#include "TimerEvent.h"
#include "WakeLateness.h"
#include "WakePlan.h"
#include "WakeGroup.h"
#include "WakeSignal.h"

#include <mmsystem.h>

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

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
    EventScheduler() = default;

    void run() noexcept;  // an exception escaping a callback ends the process
    // Lets go of the lock until the plan's time (without a plan, for ever), a set() of an
    // event due earlier, or the stop; takes it back before returning, and returns the
    // clock as it last read it. now: the clock as the caller last read it, before the
    // plan's time.
    Clock::time_point wait(Clock::time_point now, const WakePlan* plan, std::unique_lock<std::mutex>& lock);
    // The next tick to deliver once the group's time has come (and a tick of it is left):
    // the group's next, or a tick in the heap due before it (of an event set meanwhile,
    // or catching up).
    TimerEvent* nextTick();
    void forget(const TimerEvent& event);  // as it leaves events_
    bool startThread();   // under mutex_
    void stopThread();    // at main()'s stop of the services, and at exit
    bool onServiceThread() const;  // under mutex_
    UINT unusedId();      // under mutex_

    std::mutex mutex_;
    WakeSignal wake_;      // the service thread: a new first due time, or stop
    WakeSignal finished_;  // killers: a callback returned
    std::unordered_map<UINT, std::unique_ptr<TimerEvent>> events_;
    DeadlineHeap heap_;
    WakeGroup group_;  // with plan_, the service thread's alone to plan and deliver
    WakePlan plan_{};
    pthread_t thread_{};  // the service thread, once threadStarted_
    bool threadStarted_ = false;
    std::once_flag joined_;
    std::uint64_t lastSerial_ = 0;
    UINT runningId_ = 0;
    std::uint64_t runningSerial_ = 0;
    std::uint64_t ticksDelivered_ = 0;  // callbacks started, all events together
    unsigned killersWaiting_ = 0;
    std::size_t resolutionZeroEvents_ = 0;  // the clock-wait budget counts only while there are
    Clock::time_point waitingUntil_ = Clock::time_point::min();
    WakeLateness wakeLateness_;        // the service thread's alone
    ClockWaitBudget clockWaitBudget_;  // the service thread's alone
    CallbackSlack callbackSlack_;      // the service thread's alone
    bool stopping_ = false;
};

}  // namespace platform::timer_service
