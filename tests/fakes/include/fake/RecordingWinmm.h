// A stand-in for the timer functions of mmsystem.h and for MessageBoxA's boxes,
// linked in place of the real service. It keeps the service's rules (device range,
// paired periods, known flags) so that callers meet the same refusals, records every
// call in order as text, fails any function on demand, and fires ticks only when a
// test asks.
#pragma once

#include <mmsystem.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace fake {

enum class TimerFunction { GetDevCaps, BeginPeriod, EndPeriod, SetEvent, KillEvent };

struct FakeEvent {
    UINT delay = 0;
    UINT resolution = 0;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR user = 0;
    UINT flags = 0;
};

// Forgets all calls, events, periods and failures, sets the device range, and makes
// MessageBoxA record its boxes here (and return IDOK at once).
void reset(TIMECAPS deviceRange = {1, 1'000'000});

// The next `count` calls of the function fail (timeSetEvent returns 0, the others
// TIMERR_NOCANDO, and nothing changes).
void failNext(TimerFunction function, unsigned count = 1);

// Calls recorded since the last reset or take, oldest first, such as
//   timeGetDevCaps(8)  timeBeginPeriod(5)  timeSetEvent(1000, 5, 257)  timeKillEvent(1)
//   MessageBoxA(null, "fails to create timer event", "TMMTimer Error", 0)
std::vector<std::string> takeCalls();

// Events set and not killed, by identifier (identifiers count from 1 after reset).
std::map<UINT, FakeEvent> liveEvents();

// Periods begun and not ended: value -> count.
std::map<UINT, unsigned> begunPeriods();

// Calls a live event's callback once, on the calling thread, as the service would.
// False when no such event lives.
bool fireTick(UINT id);

}  // namespace fake
