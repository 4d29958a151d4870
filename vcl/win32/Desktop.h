// What the Win32 backend keeps of the desktop for all its windows.
#pragma once

#include <windows.h>

namespace vcl {

// The name of the program's icon group among its resources, as VCL programs name it.
inline constexpr wchar_t kProgramIcon[] = L"MAINICON";

// Registers a window class of this module once, with the program's icon (kProgramIcon,
// at the system's large and small sizes; the system's application icon where the
// program has none); later calls do nothing.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

// The hidden top-level window that holds the windows of controls on no parent (a
// message-only window would make its children message-only too).
HWND ParkingWindow();

// The screen's density in dots per inch (the process is aware of it, so this is the
// screen's own, not 96 always).
int ScreenPixelsPerInch();

// The density of the monitor that a window is on, where the system tells it per
// monitor (Windows 10 from 1607); the screen's elsewhere.
int WindowPixelsPerInch(HWND window);

}  // namespace vcl
