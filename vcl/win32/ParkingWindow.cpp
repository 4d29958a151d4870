#include "ParkingWindow.h"

#include "WindowClass.h"

namespace vcl::win32 {

HWND ParkingWindow() {
    // Named as the VCL names its application's hidden window.
    static const HWND parking = [] {
        RegisterWindowClass(L"TApplication", &DefWindowProcW);
        return CreateWindowExW(0, L"TApplication", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }();
    return parking;
}

}  // namespace vcl::win32
