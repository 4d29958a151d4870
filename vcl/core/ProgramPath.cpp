#include "ProgramPath.h"

#ifdef _WIN32
#include "Utf16.h"

#include <windows.h>
#else
#include <platform/ProgramArguments.h>
#endif

namespace vcl {

#ifdef _WIN32

String ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);  // in UTF-8, as all text of the library
        }
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
}

#else

String ProgramPath() {
    const platform::ProgramArguments& arguments = platform::programArguments();
    if (arguments.argc > 0 && arguments.argv && arguments.argv[0]) return arguments.argv[0];
    return {};
}

#endif

}  // namespace vcl
