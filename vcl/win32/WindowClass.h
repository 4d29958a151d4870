// The window classes of the library's own windows on Win32.
#pragma once

#include <windows.h>

namespace vcl::win32 {

// The name of the program's icon group among its resources, as VCL programs name it.
inline constexpr wchar_t kProgramIcon[] = L"MAINICON";

// Registers a window class of this module once, with the program's icon (kProgramIcon,
// at the system's large and small sizes; the system's application icon where the
// program has none); later calls do nothing.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure);

}  // namespace vcl::win32
