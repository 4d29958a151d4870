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

struct Kind {
    const char* name;
    const char* what;  // one line for the report
    // Returns an empty string, or why the timer could not run.
    std::string (*run)(const Schedule& schedule, TickRecorder& recorder);
};

// In the order they run: mmtimer, service, kernel, and qtimer where Qt is built in.
std::span<const Kind> kinds();

std::string runMMTimer(const Schedule& schedule, TickRecorder& recorder);
std::string runService(const Schedule& schedule, TickRecorder& recorder);
std::string runKernel(const Schedule& schedule, TickRecorder& recorder);
#if MMTIMER_BENCH_QTIMER
std::string runQTimer(const Schedule& schedule, TickRecorder& recorder);
#endif

// How long a kind waits for its last tick: twice the schedule and a second more, so that
// a stalled timer ends the run instead of hanging it.
Nanoseconds deadlineFor(const Schedule& schedule, Nanoseconds start);

}  // namespace bench
