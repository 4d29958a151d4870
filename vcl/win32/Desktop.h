// What the desktop gives every window on Win32: the screen's density and the system's
// colours.
#pragma once

#include <vcl/Graphics.h>

#include <windows.h>

namespace vcl::win32 {

// The screen's density in dots per inch (the process is aware of it, so this is the
// screen's own, not 96 always).
int ScreenPixelsPerInch();

// The density of the monitor that a window is on, where the system tells it per
// monitor (Windows 10 from 1607); the screen's elsewhere.
int WindowPixelsPerInch(HWND window);

// A design's colour on this desktop: the system's colours (clBtnFace and the like) as
// the system gives them now, the others as they are.
COLORREF ColorOf(TColor color);

}  // namespace vcl::win32
