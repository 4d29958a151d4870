// The parts of the report after the timing table, each one that --only can pick by name.
#pragma once

#include "Kinds.h"

#include <ostream>
#include <span>

namespace bench {

struct Section {
    const char* name;
    void (*run)(const Schedule& schedule, std::ostream& out);
};

// In the order they run: scale, kill, and where Qt is built in, window (the program's
// window on the offscreen platform: its counter against the ticks delivered, its
// thread's CPU).
std::span<const Section> sections();

}  // namespace bench
