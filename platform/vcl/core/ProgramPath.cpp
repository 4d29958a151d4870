/*
 * Finds the running program's path: on Windows by asking the system with a buffer that grows until
 * the path fits, elsewhere from the first program argument, and empty when that yields nothing.
 */
#include "ProgramPath.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <platform/ProgramArguments.h>
#endif

namespace vcl {

#ifdef _WIN32

String ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path that fits is counted without its terminator, so a length equal to the buffer's
        // size means it was cut: 260 of 260 tries again with 520.
        if (length < path.size()) break;
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
    // In UTF-8, as all text of the library.
    const int size = WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    String utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

#else

String ProgramPath() {
    const platform::ProgramArguments& arguments = platform::programArguments();
    if (arguments.argc > 0 && arguments.argv && arguments.argv[0]) return arguments.argv[0];
    return {};
}

#endif

}  // namespace vcl
