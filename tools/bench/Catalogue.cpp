#include "Catalogue.h"

#include <array>

namespace bench {

namespace {

#if MMTIMER_BENCH_LINUX
constexpr KindRun* kKernel = &runKernel;
constexpr SectionRun* kScale = &runScale;
constexpr SectionRun* kResolution = &runResolution;
#else
constexpr KindRun* kKernel = nullptr;
constexpr SectionRun* kScale = nullptr;
constexpr SectionRun* kResolution = nullptr;
#endif
#if MMTIMER_BENCH_QT
constexpr KindRun* kQTimer = &runQTimer;
constexpr SectionRun* kWindow = &runWindow;
#else
constexpr KindRun* kQTimer = nullptr;
constexpr SectionRun* kWindow = nullptr;
#endif

}  // namespace

std::span<const Kind> kinds() {
    static const auto all = std::to_array<Kind>({
        {"mmtimer", &runMMTimer, nullptr},
        {"service", &runService, nullptr},
        {"kernel", kKernel, "clock_nanosleep and timer slack are Linux's"},
        {"qtimer", kQTimer, "no Qt in this build"},
    });
    return all;
}

std::span<const Section> sections() {
    static const auto all = std::to_array<Section>({
        {"scale", kScale, "it measures our Linux timer service's thread"},
        {"kill", &runKill, nullptr},
        {"window", kWindow, "the window on Qt's offscreen platform; no Qt in this build"},
        {"resolution", kResolution,
         "it compares with the kernel's limit and counts the service thread's wake-ups, which are Linux's",
         true},
    });
    return all;
}

}  // namespace bench
