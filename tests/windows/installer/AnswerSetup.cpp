// Works an installer or an uninstaller through its pages as a user does, from outside:
//
//     answer_setup "<command line>" <answer>...
//         starts the command line as it stands, then, until the program ends, clicks
//         the button that goes on (Next, I Agree, Install, Uninstall, Finish: NSIS gives
//         it the ID 1) on each page, and answers each message box it shows with the
//         next answer (ok, cancel, retry, yes, no), printing the box's text first; fails
//         on a box beyond the answers, or on answers left over. Exits with the
//         program's exit code.
//     answer_setup --window-of "<program path>"
//         waits until a process that runs that file shows its window "Form1".
//     answer_setup --box-of "<program path>"
//         as --window-of, then sets its Delay to 0 and presses Enable, and waits until
//         the program shows the box that says it failed, which it leaves showing.
//     answer_setup --hold "<file>" "<release file>"
//         holds the file open, sharing it for reading only, as a program that uses it
//         does, from when "<release file>.held" is there until the release file is.
//
// It looks every 100 ms, each look asking the wine server about the desktop's windows.
#include <windows.h>

#include <ProgramWindow.h>

#include <cstdio>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr DWORD kDeadline = 120'000;  // ms, for the whole run, generous under load
constexpr int kBoxText = 0xFFFF;      // the static control of a message box's text

[[noreturn]] void fail(const std::wstring& what) {
    std::printf("FAIL: %ls\n", what.c_str());
    std::exit(1);
}

struct Windows {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM parameter) {
    auto& windows = *reinterpret_cast<Windows*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == windows.process && IsWindowVisible(window)) windows.found.push_back(window);
    return TRUE;
}

std::wstring textOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    std::wstring line = text;
    for (auto& c : line)
        if (c == L'\r' || c == L'\n') c = L' ';
    return line;
}

int answerSetup(const std::wstring& commandLine, std::vector<std::wstring> answers) {
    static const std::map<std::wstring, int> kButtons{
        {L"ok", IDOK}, {L"cancel", IDCANCEL}, {L"retry", IDRETRY}, {L"yes", IDYES}, {L"no", IDNO}};
    for (const auto& answer : answers)
        if (!kButtons.count(answer)) fail(L"no such answer: " + answer);
    std::wstring line = commandLine;  // CreateProcessW may write to it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        fail(L"cannot start " + commandLine + L": error " + std::to_wstring(GetLastError()));
    CloseHandle(process.hThread);
    std::size_t next = 0;
    const DWORD started = GetTickCount();
    while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
        if (GetTickCount() - started > kDeadline) {
            TerminateProcess(process.hProcess, 1);
            fail(L"the program did not end");
        }
        Windows windows{process.dwProcessId, {}};
        EnumWindows(&collect, reinterpret_cast<LPARAM>(&windows));
        for (HWND window : windows.found) {
            if (const HWND text = GetDlgItem(window, kBoxText)) {
                std::printf("box: %ls\n", textOf(text).c_str());
                if (next == answers.size()) {
                    TerminateProcess(process.hProcess, 1);
                    fail(L"a box beyond the answers");
                }
                std::printf("answer: %ls\n", answers[next].c_str());
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(kButtons.at(answers[next]), BN_CLICKED), 0);
                ++next;
                // Until the box has gone, so that it is not answered twice.
                while (IsWindow(window) && IsWindowVisible(window)) {
                    if (GetTickCount() - started > kDeadline) {
                        TerminateProcess(process.hProcess, 1);
                        fail(L"a box answered does not go");
                    }
                    Sleep(50);
                }
                break;
            }
            const HWND onwards = GetDlgItem(window, IDOK);
            if (onwards && IsWindowEnabled(onwards) && IsWindowEnabled(window))
                PostMessageW(onwards, BM_CLICK, 0, 0);
        }
    }
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (next != answers.size()) fail(L"answers left over: the program showed " + std::to_wstring(next) + L" boxes");
    std::printf("exit code %lu\n", code);
    return static_cast<int>(code);
}

BOOL CALLBACK formOfFile(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<std::pair<std::wstring, HWND>*>(parameter);
    if (!IsWindowVisible(window) || textOf(window) != L"Form1") return TRUE;
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return TRUE;
    wchar_t path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const bool named = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    if (!named || CompareStringOrdinal(path, -1, search.first.c_str(), -1, TRUE) != CSTR_EQUAL) return TRUE;
    search.second = window;
    return FALSE;
}

HWND waitForFormOf(const std::wstring& program) {
    const DWORD started = GetTickCount();
    for (;;) {
        std::pair<std::wstring, HWND> search{program, nullptr};
        EnumWindows(&formOfFile, reinterpret_cast<LPARAM>(&search));
        if (search.second) return search.second;
        if (GetTickCount() - started > kDeadline) fail(L"no window Form1 of " + program + L" appeared");
        Sleep(100);
    }
}

int waitForWindowOf(const std::wstring& program) {
    waitForFormOf(program);
    return 0;
}

std::string captionOf(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

int showBoxOf(const std::wstring& program) {
    const HWND form = waitForFormOf(program);
    const auto controls = program_window::controlsOf(form, captionOf);
    if (!controls) fail(L"the window Form1 of " + program + L" lacks its controls");
    SendMessageW(controls->delay, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0"));
    PostMessageW(controls->enable, BM_CLICK, 0, 0);
    DWORD id = 0;
    GetWindowThreadProcessId(form, &id);
    const DWORD started = GetTickCount();
    for (;;) {
        Windows windows{id, {}};
        EnumWindows(&collect, reinterpret_cast<LPARAM>(&windows));
        for (HWND window : windows.found)
            if (GetDlgItem(window, kBoxText)) {
                std::printf("box: %ls\n", textOf(GetDlgItem(window, kBoxText)).c_str());
                return 0;
            }
        if (GetTickCount() - started > kDeadline) fail(L"Enable at Delay 0 showed no box");
        Sleep(100);
    }
}

int hold(const std::wstring& file, const std::wstring& release) {
    const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) fail(L"cannot open " + file + L": error " + std::to_wstring(GetLastError()));
    // Says that it holds the file: <release file>.held.
    const HANDLE said = CreateFileW((release + L".held").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (said == INVALID_HANDLE_VALUE) fail(L"cannot say that it holds " + file);
    CloseHandle(said);
    const DWORD started = GetTickCount();
    while (GetFileAttributesW(release.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - started > kDeadline) fail(L"never released: " + release);
        Sleep(100);
    }
    CloseHandle(held);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--window-of") return waitForWindowOf(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"--box-of") return showBoxOf(argv[2]);
    if (argc == 4 && std::wstring(argv[1]) == L"--hold") return hold(argv[2], argv[3]);
    if (argc >= 2) return answerSetup(argv[1], std::vector<std::wstring>(argv + 2, argv + argc));
    std::fprintf(stderr, "usage: answer_setup \"<command line>\" <answer>... | --window-of \"<program path>\" | --box-of \"<program path>\" | --hold \"<file>\" \"<release file>\"\n");
    return 2;
}
