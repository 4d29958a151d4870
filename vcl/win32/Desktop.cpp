/*
 * Reads densities and system colours afresh on each call, so nothing here goes stale; only the
 * address of one user32 function is kept. A window's density falls back to the screen's, and that
 * to 96.
 */
#include "Desktop.h"

namespace vcl::win32 {

int ScreenPixelsPerInch() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int WindowPixelsPerInch(HWND window) {
    // Looked up, so that the program still starts where user32 lacks it.
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // Zero stands for both a missing function and a window it rejects.
    const int dpi = getDpiForWindow ? static_cast<int>(getDpiForWindow(window)) : 0;
    return dpi > 0 ? dpi : ScreenPixelsPerInch();
}

COLORREF ColorOf(TColor color) {
    switch (color) {
    case clBtnFace: return GetSysColor(COLOR_BTNFACE);
    case clBtnText: return GetSysColor(COLOR_BTNTEXT);
    case clWindow: return GetSysColor(COLOR_WINDOW);
    case clWindowText: return GetSysColor(COLOR_WINDOWTEXT);
    // The mask drops the top byte: $02FF0000 becomes 0xFF0000, pure blue.
    default: return static_cast<COLORREF>(color) & 0xFFFFFF;  // $00BBGGRR, as COLORREF
    }
}

}  // namespace vcl::win32
