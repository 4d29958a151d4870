// The benchmark's command line.
#pragma once

#include "Kinds.h"

#include <optional>
#include <set>
#include <string>

namespace bench {

struct Options {
    Schedule schedule;  // every kind's
    std::set<std::string> only;  // kinds and sections to run; empty: all of them
    std::string csvPath;
    int cpu = -1;  // the one CPU that the process runs on; -1: any
    bool help = false;

    bool wants(const std::string& name) const { return only.empty() || only.contains(name); }
};

// Parses argv; on an error returns nothing and sets error.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

std::string usage();

}  // namespace bench
