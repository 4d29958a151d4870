// What the tests of what only the Win32 backend has see beside
// tests/support/GuiSupport.h: the window behind a control, and measures of text as a
// window draws it.
#pragma once

#include "Application.h"
#include "ControlWidget.h"
#include "Desktop.h"
#include "Utf16.h"

#include <GuiSupport.h>

#include <ostream>
#include <string>

namespace test {

inline HWND handle(const TControl* control) { return vcl::win32::HandleOf(*control); }

// A window's class, in lower case (Windows compares class names without case).
std::wstring classOf(HWND window);

// A child window's place in its parent's client area.
RECT boundsInParent(HWND window);

// What a window's device context gives with a font selected into it.
template <class Measure>
auto withFontIn(HWND window, HFONT font, Measure measure) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, font);
    const auto result = measure(dc);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return result;
}

// The font a window was given (WM_SETFONT), and the size of a text in a font, as a window draws it.
inline HFONT fontGiven(HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); }
SIZE textExtent(HWND window, HFONT font, const std::wstring& text);

// The face that the font mapper chose for a font.
std::wstring faceName(HWND window, HFONT font);

// From now on the next `count` calls of the message loop for its next message fail,
// as GetMessageW does when it cannot go on; a count of 0 fails no more.
void refuseNextMessages(int count);

}  // namespace test

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right - r.left << " x " << r.bottom - r.top << ")";
}
