// The benchmark's platform on Windows: the performance counter, thread times and
// priorities, CreateProcess. winmm says nothing of its own state.
#include "Platform.h"

#include <windows.h>

namespace bench {

namespace {

Nanoseconds counterFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// Read once before main; the counter's rate is fixed at boot.
const Nanoseconds kFrequency = counterFrequency();

// FILETIME intervals count 100 ns.
Nanoseconds fromFileTime(const FILETIME& time) {
    ULARGE_INTEGER value{};
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<Nanoseconds>(value.QuadPart) * 100;
}

// One argument as the C runtime splits a command line again: in quotes, with the
// backslashes before a quote (and before the closing one) doubled.
void appendQuoted(std::string& line, const std::string& argument) {
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, '\\');
    line += '"';
}

}  // namespace

Nanoseconds monotonicNow() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // In two parts, so that counts times 10^9 do not overflow after days of uptime.
    const Nanoseconds ticks = now.QuadPart;
    return ticks / kFrequency * 1'000'000'000 + ticks % kFrequency * 1'000'000'000 / kFrequency;
}

Nanoseconds monotonicResolution() { return (1'000'000'000 + kFrequency - 1) / kFrequency; }

Nanoseconds threadCpuNow() {
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user)) return 0;
    return fromFileTime(kernel) + fromFileTime(user);
}

ThreadClass currentThreadClass() {
    ThreadClass current;
    current.priority = GetThreadPriority(GetCurrentThread());
    return current;
}

std::string describe(const ThreadClass& threadClass) {
    switch (threadClass.priority) {
        case THREAD_PRIORITY_IDLE: return "THREAD_PRIORITY_IDLE";
        case THREAD_PRIORITY_LOWEST: return "THREAD_PRIORITY_LOWEST";
        case THREAD_PRIORITY_BELOW_NORMAL: return "THREAD_PRIORITY_BELOW_NORMAL";
        case THREAD_PRIORITY_NORMAL: return "THREAD_PRIORITY_NORMAL";
        case THREAD_PRIORITY_ABOVE_NORMAL: return "THREAD_PRIORITY_ABOVE_NORMAL";
        case THREAD_PRIORITY_HIGHEST: return "THREAD_PRIORITY_HIGHEST";
        case THREAD_PRIORITY_TIME_CRITICAL: return "THREAD_PRIORITY_TIME_CRITICAL";
        default: return "thread priority " + std::to_string(threadClass.priority);
    }
}

std::string schedulingOfProcess() {
    switch (GetPriorityClass(GetCurrentProcess())) {
        case IDLE_PRIORITY_CLASS: return "process priority class idle";
        case BELOW_NORMAL_PRIORITY_CLASS: return "process priority class below normal";
        case NORMAL_PRIORITY_CLASS: return "process priority class normal";
        case ABOVE_NORMAL_PRIORITY_CLASS: return "process priority class above normal";
        case HIGH_PRIORITY_CLASS: return "process priority class high";
        case REALTIME_PRIORITY_CLASS: return "process priority class realtime";
        default: return "process priority class unknown";
    }
}

std::string runOnlyOnCpu(int cpu) {
    if (cpu >= static_cast<int>(8 * sizeof(DWORD_PTR)) ||
        SetProcessAffinityMask(GetCurrentProcess(), DWORD_PTR{1} << cpu) == 0) {
        return "cannot run on CPU " + std::to_string(cpu);
    }
    return {};
}

std::string timerServiceState() { return "not reported by winmm"; }

std::string programFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return {};
    const std::string program(path, length);
    return program.substr(0, program.find_last_of("\\/"));
}

int runProgram(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        appendQuoted(line, argument);
    }
    // The child writes where we do, pipes and files as well as a console: it is handed
    // our standard handles, which it can use only if it inherits them.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return known ? static_cast<int>(status) : -1;
}

}  // namespace bench
