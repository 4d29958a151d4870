// The timer service's events and the one thread that runs their callbacks.
//
// Invariants, kept under mutex_:
// - every live event is in events_ and in heap_, and nowhere else;
// - runningId_ and runningSerial_ name the event whose callback the service thread is
//   running, or are 0; the event may be gone from events_ meanwhile;
// - sleeping_ is true while the service thread sleeps (or is about to) until the first
//   due time it saw, so a set() that puts an earlier event first must wake it;
// - a callback runs without the lock, so it may set and kill events itself.
#pragma once

#include "DeadlineHeap.h"
#include "TimerEvent.h"
#include "WakeSignal.h"

#include <mmsystem.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform::timer_service {

class EventScheduler {
public:
    // The one scheduler of the process. It is never destroyed, so that a timer killed
    // during static destruction still finds it; its thread stops when exit() begins.
    static EventScheduler& instance();

    // Returns the new event's identifier, or 0 when the thread cannot run (it could
    // not start, or the process is exiting). Its first tick is due at start + period.
    // Arguments are checked by the caller.
    UINT set(Clock::time_point start, std::chrono::nanoseconds period, bool periodic,
             LPTIMECALLBACK callback, DWORD_PTR user);

    // False for an unknown identifier. Either way, waits for a running callback of the
    // identifier unless called on the service thread itself.
    bool kill(UINT id);

    std::size_t liveEventCount();
    std::uint64_t ticksDelivered();

private:
    EventScheduler() = default;

    void run();
    bool startThread();  // under mutex_
    void stopThread();   // at exit
    UINT unusedId();     // under mutex_

    std::mutex mutex_;
    WakeSignal wake_;                   // the service thread: a new first due time, or stop
    std::condition_variable finished_;  // killers: a callback returned
    std::unordered_map<UINT, std::unique_ptr<TimerEvent>> events_;
    DeadlineHeap heap_;
    std::thread thread_;
    std::thread::id serviceThreadId_;
    UINT lastId_ = 0;
    std::uint64_t lastSerial_ = 0;
    UINT runningId_ = 0;
    std::uint64_t runningSerial_ = 0;
    std::uint64_t ticksDelivered_ = 0;  // callbacks started, all events together
    unsigned killersWaiting_ = 0;
    bool sleeping_ = false;
    bool stopping_ = false;
};

}  // namespace platform::timer_service
