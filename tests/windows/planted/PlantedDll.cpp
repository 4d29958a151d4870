// A DLL that a stranger has put beside the program under the name of a DLL that the
// program loads (check-planted-dll.sh copies it to each such name). Once loaded, it
// leaves "<its path>.loaded" behind; its timer functions pass each call on to the
// system's winmm, as a real attack's would, so that a program that took it would show
// nothing wrong: only the file tells.
#include <windows.h>

#include <cwchar>
#include <iterator>

namespace {

// The system's winmm, by its full path, loaded at the first call (not in DllMain, where
// no DLL should be loaded).
FARPROC systemFunction(const char* name) {
    static HMODULE winmm = nullptr;
    if (!winmm) {
        static constexpr wchar_t kWinmm[] = L"\\winmm.dll";
        wchar_t path[MAX_PATH];
        const UINT length = GetSystemDirectoryW(path, MAX_PATH);
        if (length == 0 || length + std::size(kWinmm) > MAX_PATH) ExitProcess(3);
        std::wcscpy(path + length, kWinmm);
        winmm = LoadLibraryW(path);
    }
    const FARPROC function = winmm ? GetProcAddress(winmm, name) : nullptr;
    if (!function) ExitProcess(3);
    return function;
}

template <typename Function, typename... Arguments>
UINT passOn(const char* name, Arguments... arguments) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(systemFunction(name)))(arguments...);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    static constexpr wchar_t kMark[] = L".loaded";
    wchar_t path[MAX_PATH + std::size(kMark)];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    std::wcscpy(path + length, kMark);
    const HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    return TRUE;
}

// What rundll32 calls: the tests load the DLL so once, to see that it leaves its file.
__declspec(dllexport) void CALLBACK Probe(HWND, HINSTANCE, LPSTR, int) {}

__declspec(dllexport) UINT WINAPI timeGetDevCaps(void* caps, UINT size) {
    return passOn<UINT(WINAPI*)(void*, UINT)>("timeGetDevCaps", caps, size);
}
__declspec(dllexport) UINT WINAPI timeBeginPeriod(UINT period) {
    return passOn<UINT(WINAPI*)(UINT)>("timeBeginPeriod", period);
}
__declspec(dllexport) UINT WINAPI timeEndPeriod(UINT period) {
    return passOn<UINT(WINAPI*)(UINT)>("timeEndPeriod", period);
}
__declspec(dllexport) UINT WINAPI timeSetEvent(UINT delay, UINT resolution, void* callback, DWORD_PTR user, UINT flags) {
    return passOn<UINT(WINAPI*)(UINT, UINT, void*, DWORD_PTR, UINT)>("timeSetEvent", delay, resolution, callback, user,
                                                                     flags);
}
__declspec(dllexport) UINT WINAPI timeKillEvent(UINT id) { return passOn<UINT(WINAPI*)(UINT)>("timeKillEvent", id); }

}  // extern "C"
