// The timer functions of mmsystem.h on the scheduler and the period registry.
#include "EventScheduler.h"
#include "TimerRules.h"

#include <mmsystem.h>
#include <platform/TimerServiceState.h>
#include <pthread.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <new>

using namespace platform::timer_service;
using namespace platform::timer_rules;

namespace {

// Begun periods, one count per value, under one lock. Held by the handlers below across
// fork(), so that the child inherits the counts whole and a lock that is free: it keeps
// the counts, as it keeps the copies of the timers that began them. Nothing here is on
// the tick path, so a plain lock is enough.
std::mutex periodsMutex;  // constant-initialised: usable before this file's statics

// Under periodsMutex. Never destroyed, so that a timer destroyed during static
// destruction can still end its period. Throws std::bad_alloc.
PeriodCounts& begunPeriods() {
    static PeriodCounts* const counts = new PeriodCounts;
    return *counts;
}

void holdPeriodsAcrossFork() { periodsMutex.lock(); }
void releasePeriodsAfterFork() { periodsMutex.unlock(); }

// Registered as the program loads, before any thread of it could fork.
[[maybe_unused]] const int periodForkHandlersRegistered =
    pthread_atfork(&holdPeriodsAcrossFork, &releasePeriodsAfterFork, &releasePeriodsAfterFork);

// A begin or an end under the lock: false when it does not apply or memory ran out (a
// std::map left as it was).
template <class Change>
bool changePeriods(const Change& change) {
    const std::lock_guard lock(periodsMutex);
    try {
        return change(begunPeriods());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The process's first read of the clock binds the call and faults in what it touches,
// which took microseconds here: paid as the program loads, so that the first event's
// schedule does not start that late (timeSetEvent reads the clock first thing).
[[maybe_unused]] const Clock::time_point clockReadAtLoad = Clock::now();

}  // namespace

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    if (ptc == nullptr || cbtc != sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    *ptc = kDeviceRange;
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) {
    return changePeriods([&](PeriodCounts& counts) { return counts.begin(kDeviceRange, uPeriod); })
               ? TIMERR_NOERROR
               : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) {
    return changePeriods([&](PeriodCounts& counts) { return counts.end(uPeriod); }) ? TIMERR_NOERROR
                                                                                   : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK fptc,
                             DWORD_PTR dwUser, UINT fuEvent) {
    // First thing: the schedule starts when the call does, not after the work below
    // (finding the scheduler, starting its thread, taking the lock, allocating).
    const Clock::time_point start = Clock::now();
    if (!inRange(kDeviceRange, uDelay) || !isAcceptableEvent(fptc, fuEvent)) return 0;
    // Any resolution is taken: 0 for the greatest accuracy; a tick is never held back
    // by half a period or more, whatever the resolution (WakePlan.h).
    return EventScheduler::instance().set(start, std::chrono::milliseconds(uDelay),
                                          std::chrono::milliseconds(uResolution),
                                          (fuEvent & TIME_PERIODIC) != 0, fptc, dwUser);
}

MMRESULT WINAPI timeKillEvent(UINT uTimerID) {
    return EventScheduler::instance().kill(uTimerID) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

namespace platform {

std::map<UINT, unsigned> timerBegunPeriods() {
    const std::lock_guard lock(periodsMutex);
    return begunPeriods().counts();
}

std::size_t timerLiveEventCount() {
    return EventScheduler::instance().liveEventCount();
}

std::uint64_t timerTicksDelivered() {
    return EventScheduler::instance().ticksDelivered();
}

}  // namespace platform
