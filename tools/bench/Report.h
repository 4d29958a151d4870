// How the benchmark shows its figures: a Markdown table with ratios to the kernel, and
// the lateness of every tick as CSV, which tools/bench/plot.gp draws.
#pragma once

#include "Kinds.h"

#include <ostream>
#include <string>
#include <vector>

namespace bench {

// A value with so many decimals, as every table shows it; "n/a" for NaN, which stands
// for a figure that a run did not give.
std::string fixed(double value, int decimals);

// One row per kind; ratios (x) are to the kernel kind's figure, where it ran.
void printTimingTable(std::ostream& out, const std::vector<KindResult>& results);

// Returns an empty string, or what went wrong.
std::string writeCsv(const std::string& path, const std::vector<KindResult>& results);

}  // namespace bench
