// How the benchmark shows its figures: a Markdown table with ratios to the kernel, the
// lateness of every tick as CSV, and a histogram of it drawn by gnuplot.
#pragma once

#include "Kinds.h"

#include <ostream>
#include <string>
#include <vector>

namespace bench {

// A value with so many decimals, as every table shows it.
std::string fixed(double value, int decimals);

void printTimingTable(std::ostream& out, const std::vector<KindResult>& results,
                      const Schedule& schedule);

// Both return an empty string, or what went wrong. The plot is gnuplot's, on the script
// beside the program (tools/bench/plot.gp), from the CSV at csvPath that --csv has written,
// or from a temporary one where csvPath is empty.
std::string writeCsv(const std::string& path, const std::vector<KindResult>& results);
std::string drawPlot(const std::string& path, const std::string& csvPath,
                     const std::vector<KindResult>& results, UINT delayMs);

}  // namespace bench
