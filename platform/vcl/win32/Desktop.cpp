/*
 * Provides what the windows here share: class registration, a hidden parent for new controls, and
 * the screen's density.
 */
#include "Desktop.h"

namespace vcl {

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A name already registered for this module keeps its first procedure; calling again changes
    // nothing.
    if (GetClassInfoExW(module, name, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND ParkingWindow() {
    // Named as the VCL names its application's hidden window.
    static const HWND parking = [] {
        // Runs once, on the first call; the thread that makes it owns the window.
        RegisterWindowClass(L"TApplication", &DefWindowProcW);
        return CreateWindowExW(0, L"TApplication", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }();
    return parking;
}

int ScreenPixelsPerInch() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // 96 is Windows' density at 100% scaling, used when the device reports none.
    return dpi > 0 ? dpi : 96;
}

}  // namespace vcl
