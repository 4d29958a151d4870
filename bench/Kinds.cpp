#include "Kinds.h"

#include <array>

namespace bench {

std::span<const Kind> kinds() {
    static const auto all = std::to_array<Kind>({
        {"mmtimer", "TMMTimer on the timer service, driven as the window drives it", &runMMTimer},
        {"service", "the timer service directly: timeSetEvent, TIME_PERIODIC", &runService},
        {"kernel", "a thread in clock_nanosleep on absolute deadlines, timer slack 1 ns",
         &runKernel},
#if MMTIMER_BENCH_QTIMER
        {"qtimer", "QTimer (Qt::PreciseTimer) on a QThread's event loop", &runQTimer},
#endif
    });
    return all;
}

Nanoseconds deadlineFor(const Schedule& schedule, Nanoseconds start) {
    const Nanoseconds planned =
        static_cast<Nanoseconds>(schedule.ticks) * schedule.delayMs * 1'000'000;
    return start + 2 * planned + 1'000'000'000;
}

}  // namespace bench
