// The timer functions of mmsystem.h on the scheduler and the period registry.
#include "EventScheduler.h"
#include "TimerRules.h"

#include <mmsystem.h>
#include <platform/TimerServiceState.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <new>

using namespace platform::timer_service;
using namespace platform::timer_rules;

namespace {

// Begun periods, kept twice: a begin or an end changes the copy that nobody reads, makes
// it the one read, and then changes the other alike. A child made by fork() while another
// thread is at it finds the copy that is read whole, so no lock is held across fork().
// The child keeps the counts, as it keeps the copies of the timers that began them, takes
// a lock of its own (the one it inherits may be held by a thread it does not have), and
// makes its other copy anew before its first change, leaving the old one, perhaps half
// changed, untouched. Changing a count that is there allocates nothing, in either copy.
struct BegunPeriods {
    std::mutex mutex;  // of every reader and writer in the process
    std::array<PeriodCounts, 2> copies;
    std::atomic<std::size_t> read{0};  // the copy that is whole
    bool otherStale = false;           // in a child, until its first change

    // Under the lock: applies change(counts), which returns whether it applied, to both.
    template <class Change>
    bool change(const Change& change) {
        const std::size_t current = read.load();
        PeriodCounts& other = copies[1 - current];
        if (otherStale) {
            new (&other) PeriodCounts(copies[current]);
            otherStale = false;
        }
        try {
            if (!change(other)) return false;
        } catch (const std::bad_alloc&) {
            return false;  // std::map leaves itself as it was
        }
        read.store(1 - current);
        try {
            change(copies[current]);
        } catch (const std::bad_alloc&) {
            otherStale = true;  // made anew from the one read before the next change
        }
        return true;
    }
};

// Never destroyed, so that a timer destroyed during static destruction can still end
// its period.
BegunPeriods& begunPeriods() {
    static BegunPeriods* const periods = [] {
        auto* const created = new BegunPeriods;
        pthread_atfork(nullptr, nullptr, [] {
            BegunPeriods& inherited = begunPeriods();
            new (&inherited.mutex) std::mutex;
            inherited.otherStale = true;
        });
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
    return periods.change([&](PeriodCounts& counts) { return counts.begin(kDeviceRange, uPeriod); })
               ? TIMERR_NOERROR
               : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) {
    BegunPeriods& periods = begunPeriods();
    const std::lock_guard lock(periods.mutex);
    return periods.change([&](PeriodCounts& counts) { return counts.end(uPeriod); }) ? TIMERR_NOERROR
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
    BegunPeriods& periods = begunPeriods();
    const std::lock_guard lock(periods.mutex);
    return periods.copies[periods.read.load()].counts();
}

std::size_t timerLiveEventCount() {
    return EventScheduler::instance().liveEventCount();
}

std::uint64_t timerTicksDelivered() {
    return EventScheduler::instance().ticksDelivered();
}

}  // namespace platform
