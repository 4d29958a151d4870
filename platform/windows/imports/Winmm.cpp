// winmm's timer functions, which the program calls by their names (timer/), bound at the
// program's start to the system folder's winmm (SystemFunction.h).
#include "SystemFunction.h"

#include <mmsystem.h>

namespace {
constexpr platform::SystemDll kWinmm{L"winmm.dll", false};
}

PLATFORM_BOUND_AT_START(kWinmm, timeGetDevCaps, 8);
PLATFORM_BOUND_AT_START(kWinmm, timeBeginPeriod, 4);
PLATFORM_BOUND_AT_START(kWinmm, timeEndPeriod, 4);
PLATFORM_BOUND_AT_START(kWinmm, timeSetEvent, 20);
PLATFORM_BOUND_AT_START(kWinmm, timeKillEvent, 4);
