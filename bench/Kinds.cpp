/*
 * Holds the table of timers that can be compared and works out how long a run may take. Build
 * macros set the optional entries' run pointers to null, but their rows keep the name, the
 * description and the reason for leaving them out.
 */
#include "Kinds.h"

#include <array>

namespace bench {

namespace {

// Which kinds this build has; bench/CMakeLists.txt decides.
#if MMTIMER_BENCH_LINUX
constexpr KindRun* kKernel = &runKernel;
#else
constexpr KindRun* kKernel = nullptr;
#endif
#if MMTIMER_BENCH_QT
constexpr KindRun* kQTimer = &runQTimer;
#else
constexpr KindRun* kQTimer = nullptr;
#endif

}  // namespace

std::span<const Kind> kinds() {
    static const auto all = std::to_array<Kind>({
        {"mmtimer", "TMMTimer on the timer service, driven as the window drives it", &runMMTimer,
         nullptr},
        {"service", "the timer service directly: timeSetEvent, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS", &runService,
         nullptr},
        {"kernel", "a thread in clock_nanosleep on absolute deadlines, timer slack 1 ns", kKernel,
         "clock_nanosleep and timer slack are Linux's"},
        {"qtimer", "QTimer (Qt::PreciseTimer) on a QThread's event loop", kQTimer,
         "no Qt in this build"},
    });
    return all;
}

Nanoseconds deadlineFor(const Schedule& schedule, Nanoseconds start) {
    // Widening the tick count first keeps the product in 64 bits: 10,000 ticks at 1 ms plan
    // 10,000,000,000 ns, so the deadline falls 21 s after start.
    const Nanoseconds planned =
        static_cast<Nanoseconds>(schedule.ticks) * schedule.delayMs * 1'000'000;
    return start + 2 * planned + 1'000'000'000;
}

}  // namespace bench
