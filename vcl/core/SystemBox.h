// The system's own modal box, for the library's text, which is UTF-8.
#pragma once

#include <vcl/System.h>

#include <windows.h>

namespace vcl {

// Shows a box with nobody passed as its owner (the backend's box ownership gives it
// one) and returns the button that ended it. Windows' own MessageBoxA would read the
// text in the ANSI code page, so there it is MessageBoxW's, converted to UTF-16; on
// Linux MessageBoxA is our layer's, which takes UTF-8 as it is.
int ShowSystemBox(const String& text, const String& caption, UINT type);

}  // namespace vcl
