// The program's path on Windows: where the system loaded the program from.
#include "Backend.h"
#include "Utf16.h"

#include <windows.h>

String vcl::ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return win32::Narrow(path);  // in UTF-8, as all text of the library
        }
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
}
