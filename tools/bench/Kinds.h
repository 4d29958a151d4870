// The timers that the benchmark compares, each run on the same schedule and recorded the
// same way. A kind starts its timer, lets it tick until the recorder has every tick it
// wants (or its deadline passes), lets the recorder settle, and stops it again.
#pragma once

#include "Statistics.h"
#include "TickRecorder.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

namespace bench {

struct Schedule {
    UINT delayMs = 1;
    UINT resolutionMs = 0;
    std::size_t ticks = 10'000;
    unsigned rounds = 10;  // of a section that runs its kinds round by round (resolution)
};

// Returns an empty string, or why the timer could not run.
using KindRun = std::string(const Schedule& schedule, TickRecorder& recorder);

struct Kind {
    const char* name;
    KindRun* run;
};

std::string runMMTimer(const Schedule& schedule, TickRecorder& recorder);
std::string runService(const Schedule& schedule, TickRecorder& recorder);
std::string runKernel(const Schedule& schedule, TickRecorder& recorder);
std::string runQTimer(const Schedule& schedule, TickRecorder& recorder);

// One kind's run on a schedule, and what it came to.
struct KindResult {
    const Kind* kind = nullptr;
    std::string failure;  // empty when the timer ran
    std::unique_ptr<TickRecorder> recorder;
    Figures figures;
};

}  // namespace bench
