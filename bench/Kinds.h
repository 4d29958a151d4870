// The timers that the benchmark compares, each run on the same schedule and recorded the
// same way. A kind starts its timer, lets it tick until the recorder has every tick it
// wants (or a generous deadline passes), lets the recorder settle, and stops it again.
#pragma once

#include "TickRecorder.h"

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>

namespace bench {

struct Schedule {
    UINT delayMs = 1;
    UINT resolutionMs = 0;
    std::size_t ticks = 10'000;
};

using KindRun = std::string(const Schedule& schedule, TickRecorder& recorder);

struct Kind {
    const char* name;
    const char* what;  // one line for the report
    // Returns an empty string, or why the timer could not run. Null where this build
    // leaves the kind out.
    KindRun* run;
    const char* leftOutWhy;  // for the report, where run is null
};

// In the order they run: mmtimer, service, kernel (Linux), qtimer (Linux, with Qt).
// Every kind is listed in every build, so that --only takes the same names everywhere.
std::span<const Kind> kinds();

std::string runMMTimer(const Schedule& schedule, TickRecorder& recorder);
std::string runService(const Schedule& schedule, TickRecorder& recorder);
std::string runKernel(const Schedule& schedule, TickRecorder& recorder);
std::string runQTimer(const Schedule& schedule, TickRecorder& recorder);

// How long a kind waits for its last tick: twice the schedule and a second more, so that
// a stalled timer ends the run instead of hanging it.
Nanoseconds deadlineFor(const Schedule& schedule, Nanoseconds start);

}  // namespace bench
