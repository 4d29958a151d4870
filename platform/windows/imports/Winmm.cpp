// winmm's timer functions, which the program calls by their names (timer/), bound at
// their first call to the system folder's winmm (SystemFunction.h).
#include "SystemFunction.h"

#include <mmsystem.h>

namespace {
constexpr platform::SystemDll kWinmm{L"winmm.dll", false};
}

PLATFORM_BOUND_AT_FIRST_CALL(kWinmm, timeGetDevCaps, 8);
PLATFORM_BOUND_AT_FIRST_CALL(kWinmm, timeBeginPeriod, 4);
PLATFORM_BOUND_AT_FIRST_CALL(kWinmm, timeEndPeriod, 4);
PLATFORM_BOUND_AT_FIRST_CALL(kWinmm, timeSetEvent, 20);
PLATFORM_BOUND_AT_FIRST_CALL(kWinmm, timeKillEvent, 4);
