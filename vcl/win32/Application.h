// The Win32 backend's side of the application object.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// Hands one message of this thread to its window, through the dialog manager when it
// is for one of the library's forms, so that Tab, Space and Return work as in a dialog.
void DispatchThreadMessage(MSG& message);

// Handles every message waiting for this thread, without waiting for more; stops at a
// WM_QUIT, which it takes.
void ProcessMessages();

}  // namespace vcl::win32
