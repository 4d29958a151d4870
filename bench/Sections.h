// The parts of the report after the timing table, each one that --only can pick by name.
#pragma once

#include "Kinds.h"

#include <span>

namespace bench {

// A section prints its part of the report on the standard output.
using SectionRun = void(const Schedule& schedule);

struct Section {
    const char* name;
    SectionRun* run;  // null where this build leaves the section out
    const char* leftOutWhy;  // for the report, where run is null
};

// In the order they run: scale (Linux), kill, and window (Linux, with Qt: the program's
// window on the offscreen platform, its counter against the ticks delivered, its
// thread's CPU). Every section is listed in every build, as the kinds are.
std::span<const Section> sections();

void runScale(const Schedule& schedule);
void runKill(const Schedule& schedule);
void runWindow(const Schedule& schedule);

}  // namespace bench
