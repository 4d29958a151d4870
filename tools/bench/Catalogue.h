// What this build of the benchmark runs, in the order it runs them; tools/bench/
// CMakeLists.txt decides what goes in.
#pragma once

#include "Kinds.h"
#include "Sections.h"

#include <span>

namespace bench {

// mmtimer, service, kernel (Linux), qtimer (with Qt).
std::span<const Kind> kinds();

// scale (Linux), kill, window (with Qt), resolution (Linux, only when asked for by name).
std::span<const Section> sections();

}  // namespace bench
