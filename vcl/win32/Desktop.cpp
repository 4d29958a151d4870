#include "Desktop.h"

namespace vcl {
namespace {

// The program's icon at one of the system's sizes; the system's application icon where
// the program has none. Loaded once, for every class, for as long as the program runs.
HICON ProgramIcon(int widthMetric, int heightMetric) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    const int width = GetSystemMetrics(widthMetric), height = GetSystemMetrics(heightMetric);
    if (const HANDLE icon = LoadImageW(module, kProgramIcon, IMAGE_ICON, width, height, 0))
        return static_cast<HICON>(icon);
    return static_cast<HICON>(LoadImageW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION), IMAGE_ICON, width,
                                         height, LR_SHARED));
}

}  // namespace

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(module, name, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // Alt+Tab shows the large one, the title bar the small one.
    static const HICON largeIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    static const HICON smallIcon = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.hIcon = largeIcon;
    windowClass.hIconSm = smallIcon;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

HWND ParkingWindow() {
    // Named as the VCL names its application's hidden window.
    static const HWND parking = [] {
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
    return dpi > 0 ? dpi : 96;
}

int WindowPixelsPerInch(HWND window) {
    // Looked up, so that the program still starts where user32 lacks it.
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<TGetDpiForWindow>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const int dpi = getDpiForWindow ? static_cast<int>(getDpiForWindow(window)) : 0;
    return dpi > 0 ? dpi : ScreenPixelsPerInch();
}

}  // namespace vcl
