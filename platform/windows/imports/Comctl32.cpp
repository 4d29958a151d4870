// The common controls' function that the form library calls (vcl/win32), bound at the
// program's start to the comctl32 that the program's manifest names (SystemFunction.h).
#include "SystemFunction.h"

#include <commctrl.h>

namespace {
constexpr platform::SystemDll kComctl32{L"comctl32.dll", true};
}

PLATFORM_BOUND_AT_START(kComctl32, InitCommonControlsEx, 4);
