// What the benchmark runs on Linux: every kind and section of the common code, the
// kernel's thread as a peer, the scale and resolution sections, and with the desktop
// (MMTIMER_BENCH_DESKTOP, set by linux/CMakeLists.txt beside the sources it adds) QTimer
// as a peer and the window section.
#include "Catalogue.h"

namespace bench {

std::span<const Kind> kinds() {
    static const Kind all[] = {
        {"mmtimer", &runMMTimer},
        {"service", &runService},
        {"kernel", &runKernel},
#if MMTIMER_BENCH_DESKTOP
        {"qtimer", &runQTimer},
#endif
    };
    return all;
}

std::span<const Section> sections() {
    static const Section all[] = {
        {"scale", &runScale},
        {"kill", &runKill},
#if MMTIMER_BENCH_DESKTOP
        {"window", &runWindow},
#endif
        {"resolution", &runResolution, true},
    };
    return all;
}

}  // namespace bench
