// The benchmark's platform on Windows: the performance counter, thread times and
// priorities.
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

// As GetThreadPriority numbers it: 0 normal, 2 highest, 15 time-critical.
std::string describe(const ThreadClass& threadClass) {
    return "thread priority " + std::to_string(threadClass.priority);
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

}  // namespace bench
