#include "SystemFunction.h"

#include <cwchar>
#include <string>

namespace platform {

namespace {

// The exceptions of a missing delay-loaded import, as the SDK's delayimp.h makes them.
constexpr DWORD delayLoadException(DWORD error) { return 0xC0000000u | (0x6Du << 16) | error; }

[[noreturn]] void missing(DWORD error) {
    RaiseException(delayLoadException(error), EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ExitProcess(1);  // never reached: the exception is noncontinuable
}

HMODULE load(const SystemDll& dll) {
    if (const HMODULE module = LoadLibraryExW(dll.name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
    // Without KB2533623 Windows 7 refuses the flag (and only then).
    if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
    if (dll.sideBySide) return LoadLibraryW(dll.name);
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    path.resize(length);
    path += L'\\';
    path += dll.name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

FARPROC systemFunction(const SystemDll& dll, const char* name) {
    // The loader keeps one module per DLL and counts the loads: the module stays loaded
    // for the program's life, as an import's would.
    const HMODULE module = load(dll);
    if (!module) missing(ERROR_MOD_NOT_FOUND);
    const FARPROC function = GetProcAddress(module, name);
    if (!function) missing(ERROR_PROC_NOT_FOUND);
    return function;
}

}  // namespace platform
