/*
 * Lists the kinds and sections compiled into this build, with macros choosing the rows and the
 * listing giving their order.
 */
#include "Catalogue.h"

namespace bench {

std::span<const Kind> kinds() {
    // Static, because the returned span only points into it.
    static const Kind all[] = {
        {"mmtimer", &runMMTimer},
        {"service", &runService},
#if MMTIMER_BENCH_LINUX
        {"kernel", &runKernel},
#endif
#if MMTIMER_BENCH_QT
        {"qtimer", &runQTimer},
#endif
    };
    return all;
}

std::span<const Section> sections() {
    static const Section all[] = {
#if MMTIMER_BENCH_LINUX
        {"scale", &runScale},
#endif
        {"kill", &runKill},
#if MMTIMER_BENCH_WINDOW
        {"window", &runWindow},
#endif
#if MMTIMER_BENCH_LINUX
        {"resolution", &runResolution, true},
#endif
    };
    return all;
}

}  // namespace bench
