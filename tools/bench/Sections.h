// The parts of the report after the timing table, each one that --only can pick by name.
// A section measures and prints its part of the report on the standard output; it has a
// file of its own, where it runs and records its timers itself, its run declared here and
// listed in Catalogue.cpp.
#pragma once

#include "Kinds.h"

namespace bench {

using SectionRun = void(const Schedule& schedule);

struct Section {
    const char* name;
    SectionRun* run;
    bool byNameOnly = false;  // runs only when --only names it: it takes minutes
};

// The service with 1 to 10,000 live events beside its peers on the same schedules (a
// bare heap, a thread per event, an epoll loop of timerfds, Asio): CPU per tick, ticks
// due, delivered and lost, lateness (our Linux service only).
void runScale(const Schedule& schedule);
// What timeKillEvent of an idle event costs.
void runKill(const Schedule& schedule);
// The program's window: on Linux on the offscreen platform, its counter against the
// ticks delivered and its thread's CPU (with Qt); on Windows the real mmtimer.exe, its
// counter against the ticks due and its CPU with the wine server's under Wine.
void runWindow(const Schedule& schedule);
// Resolution 0, 1 and 5 for one event and for ten a phase apart, next to the kernel's
// limit for as many schedules, round by round (Linux).
void runResolution(const Schedule& schedule);

}  // namespace bench
