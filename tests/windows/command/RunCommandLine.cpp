// Starts a program from a command line exactly as given, as Windows' shell and tools
// do with a command line they read (an uninstall string, one typed in a console), waits
// for it to end, and exits with its exit code:
//
//     run_command_line "<command line>"
//
// Starting a program through Wine from Linux quotes each argument that holds a space,
// which some programs read differently: NSIS installers take /D= only unquoted.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: run_command_line \"<command line>\"\n");
        return 2;
    }
    std::wstring commandLine = argv[1];  // CreateProcessW may write to it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("FAIL: cannot start %ls: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.hProcess, &code)) {
        std::printf("FAIL: cannot wait for %ls: error %lu\n", argv[1], GetLastError());
        code = 1;
    }
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
