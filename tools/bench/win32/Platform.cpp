// The benchmark's platform on Windows: the performance counter, thread times and
// priorities. winmm says nothing of its own state.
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

}  // namespace bench
