// Before WinMain, the DLL search of the program is the system folder's alone: a DLL
// that the program or the system's own DLLs load for it by name comes from there, never
// from the program's own folder (a ZIP unpacked in Downloads may have a stranger's DLL
// beside it) or the working directory. The program's static imports are KnownDLLs
// only, which Windows takes from the system folder whatever the search; the others are
// bound by the constructors that follow this one (imports/).
#include "../imports/SystemFunction.h"

#include <windows.h>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Windows 8 and later have SetDefaultDllDirectories, Windows 7 once KB2533623 is
// installed; it is looked up rather than imported, so that an unpatched Windows 7 still
// starts the program. There at least the working directory leaves the search.
void searchTheSystemFolderOnly() {
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    SetDllDirectoryW(L"");
}

// The first constructor, before the bindings and any of the program's own.
[[gnu::constructor(PLATFORM_DLL_SEARCH_PRIORITY)]] void restrictTheDllSearch() { searchTheSystemFolderOnly(); }

}  // namespace
