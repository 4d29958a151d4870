// What this build of the benchmark runs, in the order it runs them. Each platform's side
// says what it has (linux/Catalogue.cpp, win32/Catalogue.cpp); tests/bench runs them all.
#pragma once

#include "Kinds.h"
#include "Sections.h"

#include <span>

namespace bench {

// mmtimer, service, kernel (Linux), qtimer (Linux with Qt).
std::span<const Kind> kinds();

// scale (Linux), kill, window (with the desktop), resolution (Linux, only when asked
// for by name).
std::span<const Section> sections();

}  // namespace bench
