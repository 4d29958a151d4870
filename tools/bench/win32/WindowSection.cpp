// The window section on Windows: the real mmtimer.exe beside this program, driven from
// outside as a user would have it tick (its Delay field set, "Enable" clicked), for as
// long as the schedule lasts. It reports the program's CPU and, under Wine, the wine
// server's, which every call into the window system that the server answers costs too.
//
// Under Wine both are Linux processes: their CPU comes from /proc, which Wine shows on
// drive Z:. The program is told apart from other copies of it by a mark on its command
// line (which it does not read), which Wine hands on to the Linux process; the server
// by the prefix that it serves, the one this program runs in. On Windows there is no server, and the
// program's CPU is GetProcessTimes'.
//
// The counter cannot be set against the ticks that winmm delivered, which only the
// program sees (the window's tests count them in the process, on the real winmm): it
// is set against the ticks due between "Enable" and "Disable" on the timer's schedule,
// give or take the two that Wine's spread of about a millisecond may move across
// either end. Fewer mean that winmm delivered fewer (its thread starts with the event
// and runs in the normal class, late under load) or that increments were lost.
#include "Sections.h"

#include <ProgramWindow.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kDeadlineMs = 60'000;  // for the window to appear or answer, under load
// Linux counts a process's CPU time in clock ticks of USER_HZ, 100 a second on every
// architecture Wine runs on.
constexpr double kLinuxTicksPerSecond = 100;

bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::wstring besideThisProgram(const wchar_t* name) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

// --- Linux processes under Wine ------------------------------------------------------

std::string readAll(const std::string& linuxPath) {
    std::ifstream file("Z:" + linuxPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The value of a variable in a /proc environ (NUL-separated), or nothing.
std::optional<std::string> variableIn(const std::string& environment, const std::string& name) {
    const std::string key = name + "=";
    for (std::size_t at = 0; at < environment.size();) {
        const std::size_t end = std::min(environment.find('\0', at), environment.size());
        if (environment.compare(at, key.size(), key) == 0) return environment.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return std::nullopt;
}

std::vector<std::string> linuxProcesses() {
    std::vector<std::string> pids;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return pids;
    do {
        const std::wstring name = found.cFileName;
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            pids.emplace_back(name.begin(), name.end());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return pids;
}

// The one Linux process whose name starts so and that matches, or nothing when none or
// several do.
template <class Matches>
std::optional<std::string> linuxProcess(const std::string& comm, Matches matches) {
    std::optional<std::string> match;
    for (const std::string& pid : linuxProcesses()) {
        std::string name = readAll("/proc/" + pid + "/comm");
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (name.rfind(comm, 0) != 0 || !matches(pid)) continue;
        if (match) return std::nullopt;
        match = pid;
    }
    return match;
}

// User and system CPU of a Linux process, in seconds; nothing once it is gone.
std::optional<double> linuxCpuSeconds(const std::string& pid) {
    const std::string stat = readAll("/proc/" + pid + "/stat");
    const std::size_t name = stat.rfind(')');  // the name may hold spaces
    if (name == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 14 and 15 of proc(5)
        if (i == 14) user = std::stod(field);
        if (i == 15) system = std::stod(field);
    }
    if (!fields) return std::nullopt;
    return (user + system) / kLinuxTicksPerSecond;
}

// --- The program's window, from outside ----------------------------------------------

std::optional<std::string> textOf(HWND window) {
    char text[64] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                             kDeadlineMs, &length))
        return std::nullopt;
    return std::string(text);
}

bool send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kDeadlineMs, &result) != 0;
}

using TheWindow = program_window::Controls;
using program_window::formOf;

std::optional<TheWindow> controlsOf(HWND form) {
    return program_window::controlsOf(form, [](HWND button) { return textOf(button).value_or(""); });
}

std::optional<long long> counterOf(const TheWindow& window) {
    const std::optional<std::string> text = textOf(window.counter);
    if (!text || text->empty()) return std::nullopt;
    return std::strtoll(text->c_str(), nullptr, 10);
}

// --- The run -------------------------------------------------------------------------

// CPU so far of what the section watches, in seconds.
struct CpuReading {
    std::optional<double> program, server;
};

class Watched {
public:
    Watched(HANDLE process, bool wine, std::optional<std::string> programPid, std::optional<std::string> serverPid)
        : FProcess(process), FWine(wine), FProgramPid(std::move(programPid)), FServerPid(std::move(serverPid)) {}

    CpuReading read() const {
        CpuReading reading;
        if (FWine) {
            if (FProgramPid) reading.program = linuxCpuSeconds(*FProgramPid);
            if (FServerPid) reading.server = linuxCpuSeconds(*FServerPid);
        } else if (FILETIME creation, exit, kernel, user; GetProcessTimes(FProcess, &creation, &exit, &kernel, &user)) {
            const auto seconds = [](const FILETIME& time) {
                return static_cast<double>((ULONGLONG{time.dwHighDateTime} << 32) | time.dwLowDateTime) * 1e-7;
            };
            reading.program = seconds(kernel) + seconds(user);
        }
        return reading;
    }

private:
    HANDLE FProcess;
    bool FWine;
    std::optional<std::string> FProgramPid, FServerPid;
};

std::string percent(const std::optional<double>& before, const std::optional<double>& after, double seconds) {
    if (!before || !after || seconds <= 0) return "unknown";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", 100 * (*after - *before) / seconds);
    return text;
}

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds every) {
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (!condition()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

// Drives the started program; what went wrong, or nothing.
std::string drive(const PROCESS_INFORMATION& started, const std::string& mark, const Schedule& schedule,
                  double seconds, bool wine) {
    HWND form = nullptr;
    // Each look asks the wine server about every window of the desktop: not too often.
    if (!waitUntil([&] { return (form = formOf(started.dwProcessId)) != nullptr; }, std::chrono::milliseconds(50)))
        return "no window Form1 appeared";
    const std::optional<TheWindow> window = controlsOf(form);
    if (!window) return "the window lacks its fields or buttons";
    const std::optional<long long> first = counterOf(*window);
    if (!first) return "the counter does not answer";

    std::optional<std::string> programPid, serverPid;
    if (wine) {
        // Its arguments follow its path, each ended by a NUL.
        programPid = linuxProcess("mmtimer.exe", [&](const std::string& pid) {
            return readAll("/proc/" + pid + "/cmdline").find('\0' + mark + '\0') != std::string::npos;
        });
        const std::optional<std::string> prefix = variableIn(readAll("/proc/self/environ"), "WINEPREFIX");
        // Debian's is wineserver64 (or 32), behind a script of the plain name.
        serverPid = linuxProcess("wineserver", [&](const std::string& pid) {
            return variableIn(readAll("/proc/" + pid + "/environ"), "WINEPREFIX") == prefix;
        });
    }
    const Watched watched(started.hProcess, wine, programPid, serverPid);

    const std::string delay = std::to_string(schedule.delayMs);
    if (!send(window->delay, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(delay.c_str())))
        return "the Delay field does not answer";
    const Clock::time_point enabling = Clock::now();
    if (!send(window->enable, BM_CLICK)) return "Enable does not answer";
    const Clock::time_point enabled = Clock::now();
    const CpuReading before = watched.read();

    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));

    const CpuReading after = watched.read();
    const Clock::time_point disabling = Clock::now();
    if (!send(window->disable, BM_CLICK)) return "Disable does not answer";
    const Clock::time_point disabled = Clock::now();
    const double measured = std::chrono::duration<double>(disabling - enabled).count();

    // The last increments reach the counter within a frame; it stands once two reads
    // a tenth of a second apart agree.
    std::optional<long long> last = counterOf(*window);
    if (!waitUntil(
            [&] {
                const std::optional<long long> earlier = last;
                last = counterOf(*window);
                return last && last == earlier;
            },
            std::chrono::milliseconds(100)))
        return "the counter goes on after Disable";

    const auto ticksIn = [&](Clock::duration span) {
        return std::chrono::duration<double>(span).count() * 1000 / schedule.delayMs;
    };
    const long long least = static_cast<long long>(ticksIn(disabling - enabled)) - 2;
    const long long most = static_cast<long long>(ticksIn(disabled - enabling)) + 3;
    const long long counted = *last - *first;

    std::cout << "measured " << std::fixed;
    std::cout.precision(1);
    std::cout << measured << " s from Enable to Disable\n";
    std::cout << "mmtimer.exe CPU  " << percent(before.program, after.program, measured) << "\n";
    if (wine) {
        std::cout << "wineserver CPU   " << percent(before.server, after.server, measured) << "\n";
        const auto sum = [](const CpuReading& reading) -> std::optional<double> {
            if (!reading.program || !reading.server) return std::nullopt;
            return *reading.program + *reading.server;
        };
        std::cout << "together         " << percent(sum(before), sum(after), measured) << "\n";
    }
    std::cout << "counter " << counted << ", ticks due " << least << " to " << most << ": counter "
              << (counted < least   ? "BELOW the ticks due"
                  : counted > most ? "ABOVE the ticks due"
                                   : "within the ticks due")
              << "\n";
    return {};
}

}  // namespace

void runWindow(const Schedule& schedule) {
    const double seconds = std::max(0.3, static_cast<double>(schedule.ticks) * schedule.delayMs / 1000);
    const bool wine = underWine();
    std::cout << "## Window\n\nThe program mmtimer.exe" << (wine ? " under Wine" : "") << ", its Delay field at "
              << schedule.delayMs << " ms, \"Enable\" clicked; CPU in % of a core"
              << (wine ? ", the program's and the wine server's (from /proc)" : "") << ":\n\n```\n";

    // The mark tells the program's Linux process from other copies of it.
    const std::string mark =
        "mmtimer-bench-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
    std::wstring commandLine =
        L"\"" + besideThisProgram(L"mmtimer.exe") + L"\" " + std::wstring(mark.begin(), mark.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string failure;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        failure = "cannot start mmtimer.exe: error " + std::to_string(GetLastError());
    } else {
        failure = drive(started, mark, schedule, seconds, wine);
        if (const HWND form = formOf(started.dwProcessId)) PostMessageW(form, WM_CLOSE, 0, 0);
        DWORD code = 0;
        if (WaitForSingleObject(started.hProcess, kDeadlineMs) != WAIT_OBJECT_0) {
            TerminateProcess(started.hProcess, 1);
            if (failure.empty()) failure = "mmtimer.exe did not end";
        } else if (GetExitCodeProcess(started.hProcess, &code) && code != 0 && failure.empty()) {
            failure = "mmtimer.exe ended with " + std::to_string(code);
        }
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
    std::cout << "```\n";
    if (!failure.empty()) std::cout << "\nmmtimer.exe: " << failure << "\n";
    std::cout << '\n';
}

}  // namespace bench
