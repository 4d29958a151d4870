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

// In the order they run: scale, kill. The window's figures (TForm1 on the offscreen
// platform: its counter against the ticks delivered, its thread's CPU) join here as one
// more section once the main window exists.
std::span<const Section> sections();

}  // namespace bench
