// The multimedia timer functions of winmm as this program calls them, and the rules of
// the timer service behind them on Linux (platform/linux/winmm: each number of a rule
// stands beside its constant there, named here). Periods, delays and resolutions are
// unsigned 32-bit counts of milliseconds.
//
// Callbacks run on the service's one thread, one at a time: one that takes long delays
// every tick of every event while it runs, so longer work belongs on a thread of its own.
// An event whose callback overruns its period pays for it with its own ticks, not the
// others' (timeSetEvent). A callback may set and kill events, its own included, but must
// not wait for a thread that is killing its event (that waits for it). An exception
// escaping it ends the process. Where the process may, the thread runs in the real-time
// class, and what a callback creates does not (platform/TimingThread.h): while a callback
// runs, no normal thread gets its CPU until the kernel's real-time throttling steps in
// (by default after 950 ms of every second). The thread sleeps with the least timer
// slack, and a thread that a callback creates starts with the normal slack wherever the
// kernel leaves a thread's slack to it (winmm/CallbackSlack.h).
//
// Nobody stalls it: a thread preempted inside timeSetEvent or timeKillEvent, while it
// holds the lock it shares with the service thread, runs at the service thread's
// priority for as long as that waits for it (winmm/PriorityInheritingMutex.h), and the
// service thread takes that lock once a wake-up, not once a tick. What a tick costs the
// service thread is about what a bare heap of deadlines costs one thread, from one event
// to ten thousand (winmm/DeadlineHeap.h).
//
// The end of the process: the service stops once; then no callback starts, a running one
// has returned (unless the stop runs inside it), and timeSetEvent returns 0, while kills
// and periods still work. It stops at main()'s stop of the services (before any static
// object is destroyed: platform/ServiceStops.h) or, when exit() is called elsewhere, in
// an atexit handler registered as its thread starts. That one runs before the destruction
// of every static object made before the process's first event, not of one made later (a
// function-local static first reached in a callback): what a callback uses must exist
// before the first event or never be destroyed. An event set during exit() before the
// stop starts the thread, and the stop follows once the destructor or handler that set it
// returns. _exit(), quick_exit() and fatal signals end the process wherever it is.
//
// fork(): the parent's ticks go on while it runs, as the scheduler holds no lock across
// it; a begin or an end of a period on another thread waits for it to end. The child
// starts with no events (a kill of one of the parent's fails) and its own thread on its
// first event; it keeps the begun periods, as it keeps the copies of the timers that
// began them. A child forked inside a callback runs on a copy of the service
// thread and must exec or _exit before that callback returns.
#pragma once

#include <windows.h>

using MMRESULT = UINT;

inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

inline constexpr UINT TIME_ONESHOT = 0;
inline constexpr UINT TIME_PERIODIC = 1;
inline constexpr UINT TIME_CALLBACK_FUNCTION = 0;
// On winmm a kill waits for a running callback only when the event was set with this
// flag; here every kill waits, and the flag is accepted, so one call is right on both.
inline constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};
using LPTIMECAPS = TIMECAPS*;
static_assert(sizeof(TIMECAPS) == 8);

// Called on the service's thread once per tick. dwUser is the value given to
// timeSetEvent; uMsg, dw1 and dw2 are 0.
using LPTIMECALLBACK = void(CALLBACK*)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser,
                                       DWORD_PTR dw1, DWORD_PTR dw2);

// Fills the device's range (timer_rules::kDeviceRange, winmm/rules/TimerRules.h). Fails
// for a null pointer or a size other than sizeof(TIMECAPS).
MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);

// Begin and end a request for timer resolution. A period outside the device's range
// fails, and so does an end that matches no earlier begin of the same value.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod);
MMRESULT WINAPI timeEndPeriod(UINT uPeriod);

// Sets an event that calls fptc after uDelay ms, once or (TIME_PERIODIC) on the grid
// start + k * uDelay, start being when the call began, until it is killed. After a stall
// the ticks that fell due come back to back, at most 1 + kMaxOverdueTicks of one event
// (winmm/CatchUp.h); but an event whose own callback overran its period while a tick of
// another event fell due gives up its ticks that fell due during that callback, and goes
// on from the first due time after it returned, so that its backlog, always the oldest,
// cannot take the others' ticks (an event alone keeps them, within the bound). Returns a
// non-zero identifier, or 0 for a delay outside the device's range, a null callback or
// unknown flags.
//
// uResolution, any value, is the lateness the caller accepts for each tick. Whatever it
// is, no tick comes early, none is lost but by the catch-up bound (and an overrun, above),
// the ticks of all events come in order of due time, and a wake-up brings at most one
// tick of each event outside catch-up, which it holds for others by less than half its
// period, so an event's ticks never bunch. 0 asks for the greatest accuracy: the thread
// sleeps until a margin before the due time and waits out the rest on the clock (the tick
// comes within about a microsecond of it unless the wake-up was later than the margin),
// within a budget of the whole thread's time, whatever the number of events; beyond it,
// such ticks share wake-ups as ticks of ClockWaitBudget::kBeyondBudget do. Meanwhile
// sets, kills and other events' ticks go on. 1 or more lets ticks due close together
// share one wake-up, each late by at most its resolution or half its period, whichever is
// less, less how late recent wake-ups were, plus that wake-up's own lateness; a lone tick
// comes as soon as the system allows. winmm/WakePlan.h says how, with the margin;
// winmm/ClockWaitBudget.h the budget.
MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK fptc,
                             DWORD_PTR dwUser, UINT fuEvent);

// Kills an event: no callback of it starts afterwards. Returns once no callback of
// uTimerID runs, whatever the event's kind and whoever removed it, so that the caller may
// free what the callback uses; called inside that callback, it returns at once. Fails for
// an identifier that names no event (a one-shot event is gone once it has fired), and
// even then waits for a callback of it that is still running.
MMRESULT WINAPI timeKillEvent(UINT uTimerID);
