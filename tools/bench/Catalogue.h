// What the benchmark can run, in the order it runs them: every kind and section is listed
// in every build, so that --only takes the same names everywhere, with a null run where
// this build leaves it out (tools/bench/CMakeLists.txt decides).
#pragma once

#include "Kinds.h"
#include "Sections.h"

#include <span>

namespace bench {

// mmtimer, service, kernel (Linux), qtimer (Linux, with Qt).
std::span<const Kind> kinds();

// scale (Linux), kill, window (with Qt), resolution (Linux, only when asked for by name).
std::span<const Section> sections();

}  // namespace bench
