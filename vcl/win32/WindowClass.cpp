#include "WindowClass.h"

namespace vcl::win32 {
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

}  // namespace vcl::win32
