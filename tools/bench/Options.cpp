/*
 * Turns the command line into an Options value. One table ties each option to its help text and to
 * the field that receives its value; parsing and the usage text both work from that table, so an
 * option added there reaches both. Names given to --only are checked against the catalogue of this
 * build.
 */
#include "Options.h"

#include "Catalogue.h"
#include "CommandLine.h"

#include <algorithm>
#include <vector>

namespace bench {

namespace {

// --only's list: of the kinds and sections that this build has.
command_line::Take names(std::set<std::string>& into) {
    // The set is captured by reference, so it must outlive the returned function.
    return [&into](std::string_view list) -> std::string {
        std::vector<std::string> known;
        for (const Kind& kind : kinds()) known.emplace_back(kind.name);
        for (const Section& section : sections()) known.emplace_back(section.name);
        // Cuts the list at its commas: "kill,service" yields "kill", then "service". An empty list
        // or a trailing comma adds nothing, but an empty name between two commas is refused as
        // unknown.
        for (std::string_view rest = list; !rest.empty();) {
            const std::size_t comma = rest.find(',');
            // Without a comma the count is npos, which takes all that remains.
            const std::string name(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                std::string error = "unknown name '" + name + "'; this build has:";
                for (const std::string& each : known) error += " " + each;
                // Names ahead of the unknown one are already in the set by now.
                return error;
            }
            into.insert(name);
        }
        return {};
    };
}

// The options, bound to where their values go.
std::vector<command_line::Option> table(Options& options) {
    using command_line::number;
    return {
        {"--delay", "MS", "delay between ticks (default 1)", number<UINT>(options.schedule.delayMs, 1, 1'000'000)},
        {"--resolution", "MS", "resolution handed to the timers (default 0)",
         number<UINT>(options.schedule.resolutionMs, 0, 1'000'000)},
        // At least ten, so that drift has a first and a last tenth.
        {"--ticks", "N", "ticks per kind (default 10000)",
         number<std::size_t>(options.schedule.ticks, 10, 100'000'000)},
        {"--only", "LIST",
         "comma-separated kinds and sections to run (default: all\n"
         "that this build has): mmtimer, service, kernel (Linux),\n"
         "qtimer (Linux with Qt), scale (Linux), kill,\n"
         "window (Linux with Qt, Windows), resolution (Linux;\n"
         "only when named here: it takes minutes)",
         names(options.only)},
        {"--rounds", "N",
         "rounds of the resolution section (default 10), each with\n"
         "every one of its kinds for --ticks ticks per event; its\n"
         "figures and ratios are medians over the rounds",
         number<unsigned>(options.schedule.rounds, 1, 10'000)},
        {"--csv", "FILE",
         "write every tick's lateness: kind,tick,lateness_us\n"
         "(tools/bench/plot.gp draws it with gnuplot)",
         command_line::text(options.csvPath)},
        {"--cpu", "N",
         "run the whole process on CPU N alone, so that every kind\n"
         "meets the same CPU (vCPUs differ in speed)",
         number<int>(options.cpu, 0, 4095)},
        {"--help", "", "this text", command_line::flag(options.help)},
        {"-h", "", "", command_line::flag(options.help)},
    };
}

}  // namespace

std::string usage() {
    // Exists only to give the table fields to bind to.
    Options options;
    return command_line::usage("mmtimer-bench", table(options));
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    error = command_line::parse(argc, argv, table(options));
    // Partly filled options are dropped here; the caller gets the reason in error, which is empty
    // on success.
    if (!error.empty()) return std::nullopt;
    return options;
}

}  // namespace bench
