// The timer functions of mmsystem.h on the scheduler and the period registry.
#include "EventScheduler.h"
#include "TimerRules.h"

#include <mmsystem.h>
#include <platform/TimerServiceState.h>
#include <pthread.h>

#include <map>
#include <mutex>

using namespace platform::timer_service;
using namespace platform::timer_rules;

namespace {

struct BegunPeriods {
    std::mutex mutex;
    PeriodCounts counts;
};

// Never destroyed, so that a timer destroyed during static destruction can still end
// its period. The lock is taken before fork() and let go after it, so that the child
// never inherits it held; the child keeps the counts, as it keeps the copies of the
// timers that began them.
BegunPeriods& begunPeriods() {
    static BegunPeriods* const periods = [] {
        auto* const created = new BegunPeriods;
        const auto unlock = [] { begunPeriods().mutex.unlock(); };
        pthread_atfork([] { begunPeriods().mutex.lock(); }, unlock, unlock);
        return created;
    }();
    return *periods;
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
    BegunPeriods& periods = begunPeriods();
    const std::lock_guard lock(periods.mutex);
    return periods.counts.begin(kDeviceRange, uPeriod) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) {
    BegunPeriods& periods = begunPeriods();
    const std::lock_guard lock(periods.mutex);
    return periods.counts.end(uPeriod) ? TIMERR_NOERROR : TIMERR_NOCANDO;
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
    BegunPeriods& periods = begunPeriods();
    const std::lock_guard lock(periods.mutex);
    return periods.counts.counts();
}

std::size_t timerLiveEventCount() {
    return EventScheduler::instance().liveEventCount();
}

std::uint64_t timerTicksDelivered() {
    return EventScheduler::instance().ticksDelivered();
}

}  // namespace platform
