/*
 * Produces the scale and kill parts of the report and the table that lists the sections. Both
 * functions take a capped tick count from the schedule, pass it to the measuring functions and
 * print the returned figures under a heading of their own. Optional sections stay in the table
 * with a null run pointer when the build lacks them.
 */
#include "Sections.h"

#include "Report.h"
#include "ServiceFigures.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <vector>

namespace bench {

namespace {

// Which sections this build has; bench/CMakeLists.txt decides.
#if MMTIMER_BENCH_LINUX
constexpr SectionRun* kScale = &runScale;
#else
constexpr SectionRun* kScale = nullptr;
#endif
#if MMTIMER_BENCH_QT
constexpr SectionRun* kWindow = &runWindow;
#else
constexpr SectionRun* kWindow = nullptr;
#endif

}  // namespace

void runScale(const Schedule& schedule) {
    std::ostream& out = std::cout;
    // The cap keeps long schedules from stretching this section: 10,000 ticks become 2,000, about
    // 2 s of probe ticks for each number of events.
    const std::size_t window = std::min<std::size_t>(schedule.ticks, 2000);
    std::vector<ScaleFigure> figures;
    // The run with 1 event has the probe alone and is the base for the table's ratios.
    for (const std::size_t events : {1, 100, 10'000}) figures.push_back(measureScale(events, window));
    out << "## Scale: events alive on the service\n\n";
    printScaleTable(out, figures);
    out << "\nA probe at delay 1 ms among the others, which tick at delays of 100..199 ms;"
           "\nCPU is the service thread's over the probe's "
        << window << " ticks, per tick delivered (x: to 1 event).\n\n";
}

void runKill(const Schedule& schedule) {
    std::ostream& out = std::cout;
    out << "## Kill\n\n";
    printKillFigure(out, measureIdleKill(std::min<std::size_t>(schedule.ticks, 10'000)));
    out << '\n';
}

std::span<const Section> sections() {
    static const auto all = std::to_array<Section>({
        {"scale", kScale, "it measures our Linux timer service's thread"},
        {"kill", &runKill, nullptr},
        {"window", kWindow, "the window on Qt's offscreen platform; no Qt in this build"},
    });
    return all;
}

}  // namespace bench
