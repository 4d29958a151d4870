// Before WinMain, the DLL search of the program is the system folder's alone: a DLL
// that the program or the system's own DLLs load for it by name comes from there, never
// from the program's own folder (a ZIP unpacked in Downloads may have a stranger's DLL
// beside it) or the working directory. The program's static imports are KnownDLLs
// only, which Windows takes from the system folder whatever the search; the others are
// bound at their first call (imports/).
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

// Among the first constructors, before any of the program's own.
[[gnu::constructor(101)]] void restrictTheDllSearch() { searchTheSystemFolderOnly(); }

}  // namespace
