/*
 * Carries out the timer calls on one shared state under a mutex, with no thread of its own. Each
 * timer call takes the lock, logs its text, uses up a requested failure if there is one, and only
 * then applies the timer rules to the stored events or periods. Ticks come from fireTick, on the
 * caller's thread. Boxes reach the same log once reset has installed the presenter, so reset has
 * to run before a test that expects them.
 */
#include "TimerRules.h"

#include <fake/RecordingWinmm.h>
#include <platform/MessageBoxPresenter.h>

#include <mutex>
#include <string>
#include <utility>

using platform::timer_rules::inRange;
using platform::timer_rules::isAcceptableEvent;

namespace fake {
namespace {

struct State {
    std::mutex mutex;
    TIMECAPS range = platform::timer_rules::kDeviceRange;
    // Failures still to come for each function; a missing entry and a zero both mean none.
    std::map<TimerFunction, unsigned> failures;
    std::vector<std::string> calls;
    std::map<UINT, FakeEvent> events;
    platform::timer_rules::PeriodCounts periods;
    UINT lastId = 0;
};

State& state() {
    // Never deleted, so a timer call made during static destruction still finds a live mutex and
    // maps.
    static State* const shared = new State;
    return *shared;
}

// Records the call and tells whether it is to fail. Caller holds the lock.
bool recordAndFail(State& s, TimerFunction function, std::string call) {
    // Logged before the outcome is known, so failed and refused calls appear in the log too.
    s.calls.push_back(std::move(call));
    auto found = s.failures.find(function);
    if (found == s.failures.end() || found->second == 0) return false;
    // After failNext(SetEvent, 2) the count goes 2, 1, 0: two calls fail and the third goes on to
    // the rules.
    --found->second;
    return true;
}

// The owner is logged only as present or null, which keeps the text independent of handle values.
// A null text or caption is logged as empty.
int recordBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.calls.push_back(std::string("MessageBoxA(") + (owner ? "owner" : "null") + ", \"" +
                      (text ? text : "") + "\", \"" + (caption ? caption : "") + "\", " +
                      std::to_string(type) + ")");
    return IDOK;
}

}  // namespace

void reset(TIMECAPS deviceRange) {
    State& s = state();
    {
        const std::lock_guard lock(s.mutex);
        s.range = deviceRange;
        s.failures.clear();
        s.calls.clear();
        s.events.clear();
        s.periods.clear();
        s.lastId = 0;
    }
    platform::setMessageBoxPresenter(&recordBox);
}

void failNext(TimerFunction function, unsigned count) {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    // Replaces what was left of an earlier request rather than adding to it; a count of 0 cancels
    // it.
    s.failures[function] = count;
}

std::vector<std::string> takeCalls() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return std::exchange(s.calls, {});
}

std::map<UINT, FakeEvent> liveEvents() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return s.events;
}

std::map<UINT, unsigned> begunPeriods() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return s.periods.counts();
}

bool fireTick(UINT id) {
    FakeEvent event;
    {
        State& s = state();
        const std::lock_guard lock(s.mutex);
        const auto found = s.events.find(id);
        if (found == s.events.end()) return false;
        // Copied so that the callback can run after the lock is released: a callback that sets or
        // kills an event takes the same mutex and would otherwise deadlock. A one-shot event is
        // erased before its callback, so killing it from there returns TIMERR_NOCANDO.
        event = found->second;
        if ((event.flags & TIME_PERIODIC) == 0) s.events.erase(found);
    }
    event.callback(id, 0, event.user, 0, 0);
    return true;
}

}  // namespace fake

using fake::TimerFunction;

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    fake::State& s = fake::state();
    const std::lock_guard lock(s.mutex);
    if (recordAndFail(s, TimerFunction::GetDevCaps, "timeGetDevCaps(" + std::to_string(cbtc) + ")"))
        return TIMERR_NOCANDO;
    if (ptc == nullptr || cbtc != sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    *ptc = s.range;
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) {
    fake::State& s = fake::state();
    const std::lock_guard lock(s.mutex);
    if (recordAndFail(s, TimerFunction::BeginPeriod, "timeBeginPeriod(" + std::to_string(uPeriod) + ")"))
        return TIMERR_NOCANDO;
    return s.periods.begin(s.range, uPeriod) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) {
    fake::State& s = fake::state();
    const std::lock_guard lock(s.mutex);
    if (recordAndFail(s, TimerFunction::EndPeriod, "timeEndPeriod(" + std::to_string(uPeriod) + ")"))
        return TIMERR_NOCANDO;
    return s.periods.end(uPeriod) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK fptc,
                             DWORD_PTR dwUser, UINT fuEvent) {
    fake::State& s = fake::state();
    const std::lock_guard lock(s.mutex);
    if (recordAndFail(s, TimerFunction::SetEvent,
                      "timeSetEvent(" + std::to_string(uDelay) + ", " +
                          std::to_string(uResolution) + ", " + std::to_string(fuEvent) + ")"))
        return 0;
    // Only the delay is checked against the range; the resolution is stored as given. A refusal
    // comes before the increment and uses up no identifier.
    if (!inRange(s.range, uDelay) || !isAcceptableEvent(fptc, fuEvent)) return 0;
    const UINT id = ++s.lastId;
    s.events[id] = {uDelay, uResolution, fptc, dwUser, fuEvent};
    return id;
}

MMRESULT WINAPI timeKillEvent(UINT uTimerID) {
    fake::State& s = fake::state();
    const std::lock_guard lock(s.mutex);
    if (recordAndFail(s, TimerFunction::KillEvent, "timeKillEvent(" + std::to_string(uTimerID) + ")"))
        return TIMERR_NOCANDO;
    // An unknown identifier, one already killed and a one-shot that has fired all erase nothing
    // and are refused alike.
    return s.events.erase(uTimerID) != 0 ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
