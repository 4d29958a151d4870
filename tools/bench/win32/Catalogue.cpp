// What the benchmark runs on Windows: the kinds and sections of the common code on
// winmm, and with the desktop (MMTIMER_BENCH_DESKTOP, set by win32/CMakeLists.txt beside
// the source it adds) the window section on the real mmtimer.exe.
#include "Catalogue.h"

namespace bench {

std::span<const Kind> kinds() {
    static const Kind all[] = {
        {"mmtimer", &runMMTimer},
        {"service", &runService},
    };
    return all;
}

std::span<const Section> sections() {
    static const Section all[] = {
        {"kill", &runKill},
#if MMTIMER_BENCH_DESKTOP
        {"window", &runWindow},
#endif
    };
    return all;
}

}  // namespace bench
