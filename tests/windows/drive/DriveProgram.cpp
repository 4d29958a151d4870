// Drives a real mmtimer.exe from outside, as another program on the desktop would:
// it finds the window "Form1" of the process it started, reads and sets the fields
// with WM_GETTEXT and WM_SETTEXT, clicks the buttons with BM_CLICK, posts WM_CLOSE to
// the window, and checks the exit code. Time passes as ticks of an event of its own.
//
//     drive_program <mmtimer.exe> running|stopped
//         the counter rises at the start values and at delay 1, stops on Disable, and
//         the program ends with 0 when closed while running (or after a Disable)
//     drive_program <mmtimer.exe> resized
//         maximised (WM_SYSCOMMAND SC_MAXIMIZE), the window covers the work area and its
//         controls keep their places; restored (SC_RESTORE), it is back at its place and
//         size; sized from outside, as the user drags its border, it keeps that size and
//         its controls their places; then closed, exit code 0
//     drive_program <mmtimer.exe> names
//         each label stands just before the field it names in the window order, so that
//         a screen reader (oleacc) names the fields "Counter", "Delay" and "Resolution"
//         and finds the counter read-only; Tab still visits the counter, Enable,
//         Disable, Delay and Resolution; exit code 0 when closed
//     drive_program <program.exe> broken "<box text>"
//         a build with a broken design: one box with that text and the program's name
//         as its caption, no window "Form1", and exit code 0 once the box is dismissed
//
// Paths are the build's as Linux names them; Wine sees them on drive Z:.
#include <windows.h>
#include <oleacc.h>

#include <OtherTicks.h>
#include <ProgramWindow.h>
#include <WaitUntil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kDeadline = 60'000;  // ms, for anything to appear or end, generous under load

// The program under test, which a failure ends: else it, or a box of it, would stay on
// the desktop that the next tests share.
HANDLE started = nullptr;

[[noreturn]] void fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
    if (started) TerminateProcess(started, 1);
    std::exit(1);
}

std::wstring wide(const std::string& text) {
    std::wstring result(text.size(), L'\0');
    result.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                               result.data(), static_cast<int>(result.size()))));
    return result;
}

std::wstring windowsPath(std::string path) {
    if (!path.empty() && path.front() == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return wide(path);
}

// Reads a window's text as another process does; a window that does not answer
// within the deadline is a failure.
std::string textOf(HWND window) {
    char text[256] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                             kDeadline, &length))
        fail("the window does not answer WM_GETTEXT");
    return text;
}

void setText(HWND window, const char* text) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, kDeadline,
                             &result))
        fail("the window does not answer WM_SETTEXT");
}

// Looks every 50 ms: each look asks the wine server about every window of the desktop.
HWND waitForWindow(DWORD process, const wchar_t* windowClass, const wchar_t* title, const char* what) {
    HWND window = nullptr;
    if (!test::waitUntil([&] { return (window = program_window::find(process, windowClass, title)) != nullptr; },
                         std::chrono::milliseconds(kDeadline), std::chrono::milliseconds(50)))
        fail(std::string("no ") + what + " appeared");
    return window;
}

PROCESS_INFORMATION start(const std::string& program) {
    std::wstring commandLine = L"\"" + windowsPath(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        fail("cannot start " + program + ": error " + std::to_string(GetLastError()));
    started = process.hProcess;
    return process;
}

void expectCleanExit(const PROCESS_INFORMATION& process) {
    if (WaitForSingleObject(process.hProcess, kDeadline) != WAIT_OBJECT_0) fail("the program did not end");
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (code != 0) fail("exit code " + std::to_string(code));
    std::printf("exit code 0\n");
}

// The window's controls as the design places them.
using Window = program_window::Controls;

Window controlsOf(HWND form) {
    const std::optional<Window> window = program_window::controlsOf(form, textOf);
    if (!window) fail("the window lacks its fields or buttons");
    return *window;
}

long counterOf(const Window& window) { return std::strtol(textOf(window.counter).c_str(), nullptr, 10); }

// The counter must rise by `rise`; prints how fast it did. Reads every 10 ms, which
// leaves the window's thread to its ticks.
void expectCounting(const Window& window, const char* what, long rise) {
    const long before = counterOf(window);
    const DWORD start = GetTickCount();
    long after = before;
    const bool rose = test::waitUntil(
        [&] {
            after = counterOf(window);
            return after >= before + rise;
        },
        test::kGenerousDeadline, std::chrono::milliseconds(10));
    const double seconds = (GetTickCount() - start) / 1000.0;
    std::printf("%s: counter %ld -> %ld in %.2f s, %.1f a second\n", what, before, after, seconds,
                (after - before) / seconds);
    if (!rose) fail(std::string("the counter does not rise ") + what);
}

void click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// A click that returns once the button's handler has run.
void clickAndWait(HWND button) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kDeadline, &result))
        fail("the button does not answer BM_CLICK");
}

// Time passing for the program: ticks of an event of this process.
void waitForOtherTicks(int count) {
    if (!test::waitForOtherTicks(count)) fail("an event of this process does not tick");
}

int driveWindow(const std::string& program, bool closeWhileRunning) {
    const PROCESS_INFORMATION process = start(program);
    const HWND form = waitForWindow(process.dwProcessId, nullptr, L"Form1", "window Form1");
    RECT outer;
    GetWindowRect(form, &outer);
    std::printf("window Form1 at %ld,%ld, %ld x %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top);
    const Window window = controlsOf(form);
    if (textOf(window.counter) != "0" || textOf(window.delay) != "10" || textOf(window.resolution) != "5")
        fail("the fields do not show 0, 10 and 5");

    // Rises by about two seconds of ticks at each delay.
    click(window.enable);
    expectCounting(window, "at the start values (delay 10)", 200);

    // Disable kills the event synchronously; increments it queued before may follow
    // until two reads agree.
    clickAndWait(window.disable);
    long stopped = counterOf(window);
    const bool settled = test::waitUntil([&] {
        const long earlier = stopped;
        waitForOtherTicks(100);
        stopped = counterOf(window);
        return stopped == earlier;
    });
    if (!settled) fail("the counter goes on after Disable");
    waitForOtherTicks(500);
    if (counterOf(window) != stopped) fail("the counter goes on after Disable");
    std::printf("stopped at %ld after Disable\n", stopped);

    setText(window.delay, "1");
    click(window.enable);
    expectCounting(window, "at delay 1", 2000);
    if (!closeWhileRunning) click(window.disable);

    PostMessageW(form, WM_CLOSE, 0, 0);
    expectCleanExit(process);
    return 0;
}

// Where each control stands in the form's client area.
std::vector<RECT> placesOf(const Window& window) {
    std::vector<RECT> places;
    for (const HWND control : {window.counter, window.delay, window.resolution, window.enable, window.disable}) {
        RECT place;
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, window.form, reinterpret_cast<POINT*>(&place), 2);
        places.push_back(place);
    }
    return places;
}

RECT outerOf(HWND form) {
    RECT outer;
    GetWindowRect(form, &outer);
    return outer;
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " x " +
           std::to_string(r.bottom - r.top);
}

bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Once the window's thread has answered a message sent after the change, the program
// has handled what the change sent it, and a window that put itself back would have.
void waitForTheWindowThread(HWND form) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kDeadline, &result))
        fail("the window does not answer");
}

// Waits until the window is as the condition wants it, and still is once its thread has
// caught up.
template <class Condition>
void expectWindow(HWND form, const char* what, Condition condition) {
    if (!test::waitUntil(condition, std::chrono::milliseconds(kDeadline), std::chrono::milliseconds(20)))
        fail(std::string("the window is not ") + what + ": " + describe(outerOf(form)));
    waitForTheWindowThread(form);
    if (!condition()) fail(std::string("the window does not stay ") + what + ": " + describe(outerOf(form)));
    std::printf("%s: %s\n", what, describe(outerOf(form)).c_str());
}

int driveResized(const std::string& program) {
    const PROCESS_INFORMATION process = start(program);
    const HWND form = waitForWindow(process.dwProcessId, nullptr, L"Form1", "window Form1");
    const Window window = controlsOf(form);
    const RECT designed = outerOf(form);
    const std::vector<RECT> places = placesOf(window);
    std::printf("designed: %s\n", describe(designed).c_str());
    auto controlsInPlace = [&](const char* when) {
        const std::vector<RECT> now = placesOf(window);
        if (!std::equal(now.begin(), now.end(), places.begin(), places.end(), same))
            fail(std::string("the controls moved ") + when);
    };

    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    PostMessageW(form, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    expectWindow(form, "maximised", [&] {
        RECT client;
        GetClientRect(form, &client);
        return IsZoomed(form) && client.right > (workArea.right - workArea.left) * 9 / 10 &&
               client.bottom > (workArea.bottom - workArea.top) * 8 / 10;
    });
    controlsInPlace("when the window was maximised");

    PostMessageW(form, WM_SYSCOMMAND, SC_RESTORE, 0);
    expectWindow(form, "restored", [&] { return !IsZoomed(form) && same(outerOf(form), designed); });
    controlsInPlace("when the window was restored");

    const LONG width = designed.right - designed.left + 60, height = designed.bottom - designed.top + 40;
    SetWindowPos(form, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    expectWindow(form, "at the size given from outside", [&] {
        const RECT outer = outerOf(form);
        return outer.right - outer.left == width && outer.bottom - outer.top == height;
    });
    controlsInPlace("when the window was sized from outside");

    PostMessageW(form, WM_CLOSE, 0, 0);
    expectCleanExit(process);
    return 0;
}

std::string narrow(const std::wstring& text) {
    std::string result(text.size() * 3, '\0');
    result.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                               result.data(), static_cast<int>(result.size()), nullptr,
                                                               nullptr)));
    return result;
}

// What a screen reader finds of a window through oleacc: its name, and whether it is
// read-only.
struct ScreenReaders {
    std::string name;
    bool readOnly = false;
};

ScreenReaders screenReadersOf(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&accessible))))
        fail("oleacc has no object for a field");
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    ScreenReaders found;
    BSTR name = nullptr;
    if (accessible->get_accName(self, &name) == S_OK && name) {
        found.name = narrow(std::wstring(name, SysStringLen(name)));
        SysFreeString(name);
    }
    VARIANT state{};
    found.readOnly = accessible->get_accState(self, &state) == S_OK && state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_READONLY);
    accessible->Release();
    return found;
}

int driveNames(const std::string& program) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const PROCESS_INFORMATION process = start(program);
    const HWND form = waitForWindow(process.dwProcessId, nullptr, L"Form1", "window Form1");
    const Window window = controlsOf(form);

    std::string order;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t windowClass[64] = {};
        GetClassNameW(child, windowClass, 64);
        order += (order.empty() ? "" : ", ") + narrow(windowClass) + " \"" + textOf(child) + "\"";
    }
    std::printf("the window order: %s\n", order.c_str());
    const char* const expected = "Static \"Counter\", Edit \"0\", Button \"Enable\", Button \"Disable\", "
                                 "Static \"Delay\", Edit \"10\", Static \"Resolution\", Edit \"5\"";
    if (order != expected) fail(std::string("the window order is not ") + expected);

    const std::pair<HWND, const char*> fields[] = {{window.counter, "Counter"}, {window.delay, "Delay"},
                                                   {window.resolution, "Resolution"}};
    for (const auto& [field, name] : fields) {
        const ScreenReaders found = screenReadersOf(field);
        std::printf("oleacc: the field \"%s\"%s\n", found.name.c_str(), found.readOnly ? ", read-only" : "");
        if (found.name != name) fail(std::string("a screen reader names the field ") + name + " \"" + found.name + "\"");
        if (found.readOnly != (field == window.counter)) fail(std::string("the field ") + name + " is read-only wrongly");
    }

    std::string tabs;
    HWND focus = window.counter;
    for (int i = 0; i < 5; ++i) {
        focus = GetNextDlgTabItem(form, focus, FALSE);
        tabs += (tabs.empty() ? "" : ", ") + textOf(focus);
    }
    std::printf("Tab from the counter: %s\n", tabs.c_str());
    if (tabs != "Enable, Disable, 10, 5, 0") fail("Tab does not visit Enable, Disable, Delay, Resolution and the counter");

    PostMessageW(form, WM_CLOSE, 0, 0);
    expectCleanExit(process);
    return 0;
}

int driveBroken(const std::string& program, const std::string& expectedText) {
    const PROCESS_INFORMATION process = start(program);
    std::string title = program.substr(program.find_last_of("/\\") + 1);
    title = title.substr(0, title.find_last_of('.'));
    const HWND box = waitForWindow(process.dwProcessId, L"#32770", wide(title).c_str(), "box");
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 0xFFFF) text = textOf(child);  // the box's message
    std::printf("box %s: \"%s\"\n", title.c_str(), text.c_str());
    if (text != expectedText) fail("the box says \"" + text + "\"");
    if (program_window::find(process.dwProcessId, nullptr, L"Form1")) fail("the window Form1 exists");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    expectCleanExit(process);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string mode = argc > 2 ? argv[2] : "";
    if (argc == 3 && (mode == "running" || mode == "stopped")) return driveWindow(argv[1], mode == "running");
    if (argc == 3 && mode == "resized") return driveResized(argv[1]);
    if (argc == 3 && mode == "names") return driveNames(argv[1]);
    if (argc == 4 && mode == "broken") return driveBroken(argv[1], argv[3]);
    std::fprintf(stderr, "usage: %s <program> running|stopped|resized|names | <program> broken <box text>\n", argv[0]);
    return 2;
}
