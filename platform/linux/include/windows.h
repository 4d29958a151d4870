// The part of the Windows API that this program is written against, declared for
// Linux: the basic types, the message box and the GUI entry point.
#pragma once

#include <cstdint>

#define WINAPI
#define CALLBACK

using UINT = unsigned int;
using DWORD = std::uint32_t;
using DWORD_PTR = std::uintptr_t;  // pointer-sized: carries an object's address whole
using BOOL = int;
using LPSTR = char*;
using LPCSTR = const char*;
using HWND = struct HWND__*;
using HINSTANCE = struct HINSTANCE__*;

static_assert(sizeof(UINT) == 4 && sizeof(DWORD) == 4);
static_assert(sizeof(DWORD_PTR) == sizeof(void*));

inline constexpr UINT MB_OK = 0;        // one OK button, no icon
inline constexpr UINT MB_ICONERROR = 0x10;  // with an error icon
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr int IDOK = 1;
inline constexpr int SW_SHOWDEFAULT = 10;

// Shows a modal box and returns the button that dismissed it. The box goes to the
// presenter installed with platform::setMessageBoxPresenter.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The program's own entry, called by main() with the command line after the program
// name. Its result becomes the exit code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);
