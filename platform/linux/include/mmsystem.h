// The multimedia timer functions of winmm, as this program calls them. Periods,
// delays and resolutions are unsigned 32-bit counts of milliseconds.
//
// The end of the process. The service stops once; from then on no callback starts, one
// that was running has returned (unless the stop runs inside it), and timeSetEvent
// returns 0, whether or not an event was ever set; kills and periods still work.
// - When WinMain returns, the program's start-up code (main()) stops the service after
//   the shutdown steps, before any static object is destroyed: no callback runs during
//   static destruction, and none starts there.
// - When exit() is called anywhere else (in WinMain, a callback or another thread, or in
//   a program whose main() is not ours, such as a test's), the stop is a handler that
//   the service registers with std::atexit when its thread starts. exit() runs such
//   handlers and the destructors of static objects in the reverse order of their
//   registration and construction, so the stop comes before the destruction of every
//   static object constructed before the process's first event, and a static object
//   constructed later (a function-local static first reached in a callback, say) is
//   destroyed while callbacks may still run: what such a callback uses must be made
//   before the first event, or never destroyed. An event set during exit() before the
//   stop starts the thread as usual, and the stop follows as soon as the destructor or
//   handler that set it returns.
// - _exit(), quick_exit() and a fatal signal end the process wherever its callbacks are.
//
// fork(): the child does not have the parent's service thread. It starts with no events
// (the parent's are not its own: a kill of one fails) and its own thread on its first
// event; the begun periods it keeps, with the copies of the timers that began them. A
// child forked inside a callback runs on a copy of the service thread and must exec or
// _exit before that callback returns.
#pragma once

#include <windows.h>

using MMRESULT = UINT;

inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

inline constexpr UINT TIME_ONESHOT = 0;
inline constexpr UINT TIME_PERIODIC = 1;
inline constexpr UINT TIME_CALLBACK_FUNCTION = 0;
// On winmm, timeKillEvent may return while the event's callback is still running unless
// the event was set with this flag; callers that free what the callback uses pass it.
// This service's kill always waits (see timeKillEvent), so here the flag is accepted
// and changes nothing: the same call is right on both.
inline constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100;

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};
using LPTIMECAPS = TIMECAPS*;
static_assert(sizeof(TIMECAPS) == 8);

// Called on the service's thread once per tick. dwUser is the value given to
// timeSetEvent; uMsg, dw1 and dw2 are reserved and 0.
//
// What a callback may do. Callbacks of all events run one at a time on that one thread,
// so a callback that takes long delays every tick of every event; it should hand longer
// work to a thread of its own. It may set and kill events, its own included (a kill of
// its own event returns at once), but must not wait for a thread that is killing its
// event, which waits for it in turn. An exception that escapes a callback ends the
// process (std::terminate).
//
// The real-time class. Where the process may (root, CAP_SYS_NICE, or RLIMIT_RTPRIO of 1
// or more), the thread runs in SCHED_FIFO at the lowest real-time priority: while a
// callback runs, no normal thread gets the CPU it runs on, so a callback that computes
// for long freezes them there until the kernel's real-time throttling steps in (by
// default after 950 ms of every second). Threads and processes that a callback creates
// start in the normal class (SCHED_RESET_ON_FORK).
using LPTIMECALLBACK = void(CALLBACK*)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser,
                                       DWORD_PTR dw1, DWORD_PTR dw2);

// Fills the device's period range. Fails for a null pointer or a size other than
// sizeof(TIMECAPS).
MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);

// Begin and end a request for timer resolution. A period outside the device's range
// fails, and so does an end that matches no earlier begin of the same value.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod);
MMRESULT WINAPI timeEndPeriod(UINT uPeriod);

// Sets an event that calls fptc after uDelay milliseconds, once or (TIME_PERIODIC)
// every uDelay milliseconds on the schedule start + k * uDelay, until it is killed;
// start is the moment the call began, read before anything else it does. After a
// stall, the ticks that fell due come back to back, at most 101 of one event (the tick
// that starts late and the 100 most recent overdue ones); older ones are dropped.
// Returns the event's non-zero identifier, or 0 for a delay outside the device's range,
// a null callback or unknown flags.
//
// uResolution is the lateness, in milliseconds, that the caller accepts for each tick
// (any value is taken); whatever it is, no tick comes before its due time, none is lost
// but by the catch-up bound, and the ticks of all events come in order of due time.
//
// Resolution 0 asks for the greatest accuracy. The service thread sleeps until shortly
// before the due time, by a margin learnt from how late its own recent wake-ups were
// (2 to 200 us), and waits out the rest on the clock, so that the tick comes within
// about a microsecond of its due time unless the wake-up was later than the margin.
// That costs the thread's CPU time, up to the margin for each tick; waiting on the clock
// takes at most a quarter of the thread's time, and beyond that ticks come as for 1.
// Meanwhile the lock is free: other events' ticks come in order, sets and kills go on.
//
// Resolution 1 or more lets the service save wake-ups. Ticks of events that fall due
// within the tightest resolution among them (less what recent wake-ups were late by, and
// less than one period of each) share one wake-up, at the due time of the last of them,
// each late by at most its resolution plus that wake-up's own lateness. A wake-up brings
// at most one tick of each event, so that an event's ticks never bunch; an event with no
// other due near it ticks as soon after its due time as the system allows. TMMTimer
// always passes 1 or more, the device's least period.
MMRESULT WINAPI timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK fptc,
                             DWORD_PTR dwUser, UINT fuEvent);

// Kills an event: no callback of it starts afterwards. Returns only once no callback of
// uTimerID is running, whatever the event's kind and whoever removed it, so that the
// caller may free what the callback uses; called from inside that callback, it returns
// at once. Fails for an identifier that names no event (a one-shot event is gone once
// it has fired), and even then waits for a callback of it that is still running.
MMRESULT WINAPI timeKillEvent(UINT uTimerID);
