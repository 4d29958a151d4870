// Where the windows of controls on no parent wait on Win32: a child window needs a
// parent, and a message-only one would make its children message-only too.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// The hidden top-level window that holds them, made on first use.
HWND ParkingWindow();

}  // namespace vcl::win32
