// Figures of the timer service beyond one event's ticks: how it scales with the number of
// live events, and what a kill costs.
#pragma once

#include "Platform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

struct ScaleFigure {
    std::size_t events = 0;
    double setAllMs = 0;   // setting every event, one after another
    double killAllMs = 0;  // killing every event, one after another
    std::uint64_t ticksMeasured = 0;       // probe and background ticks in the window
    std::optional<double> cpuUsPerTick;    // service thread, over every tick in the window
    double probeMedianUs = 0, probeP99Us = 0;  // lateness of the delay-1 probe
};

// One probe event at delay 1 ms among events - 1 background events that tick at delays
// spread over 100..199 ms (so that their ticks spread out rather than come in bursts).
// The window is the probe's ticks 1..windowTicks, after the background has settled.
ScaleFigure measureScale(std::size_t events, std::size_t windowTicks);

struct KillFigure {
    std::size_t kills = 0;
    double medianUs = 0, p99Us = 0, worstUs = 0;
};

// timeKillEvent of an event that is set and idle (its first tick is far off).
KillFigure measureIdleKill(std::size_t kills);

}  // namespace bench
