/*
 * Turns the command line into an Options value or into one error message. The names that --only
 * accepts come from the kind and section tables, so a row added there can be selected without a
 * change to the parser. Each value is checked as it is read, and parsing stops at the first bad
 * one. What depends on two options, the tick count from --seconds and --delay, is settled after
 * the loop.
 */
#include "Options.h"

#include "Kinds.h"
#include "Sections.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace bench {

namespace {

// Reads an unsigned decimal that must fill the whole text and lie in least..most. An empty text,
// "-5" and "12x" all fail, the last because parsing stops before the end. The range is checked on
// the 64-bit number, before the cast could cut it down, and value stays untouched on failure.
template <class T>
bool parseNumber(std::string_view text, T& value, T least, T most) {
    std::uint64_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < least || parsed > most) return false;
    value = static_cast<T>(parsed);
    return true;
}

}  // namespace

std::vector<std::string> selectableNames() {
    std::vector<std::string> names;
    for (const Kind& kind : kinds()) names.emplace_back(kind.name);
    for (const Section& section : sections()) names.emplace_back(section.name);
    return names;
}

const char* usage() {
    return "usage: mmtimer-bench [options]\n"
           "  --delay MS         delay between ticks (default 1)\n"
           "  --resolution MS    resolution handed to the timers (default 0)\n"
           "  --ticks N          ticks per kind (default 10000)\n"
           "  --seconds S        or run each kind for S seconds at the delay\n"
           "  --only LIST        comma-separated kinds and sections to run (default: all\n"
           "                     that this build has): mmtimer, service, kernel (Linux),\n"
           "                     qtimer (Linux with Qt), scale (Linux), kill,\n"
           "                     window (Linux with Qt); asking for one that the build\n"
           "                     lacks says so and fails the run\n"
           "  --csv FILE         write every tick's lateness: kind,tick,lateness_us\n"
           "  --plot FILE.png    draw a histogram of lateness with gnuplot\n"
           "  --load N           keep N busy threads running throughout\n"
           "  --help             this text\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    std::optional<UINT> seconds;
    bool ticksGiven = false;
    const std::vector<std::string> known = selectableNames();

    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // This option takes no value, so it is matched before the check for one. Parsing goes on
        // afterwards, and a bad option behind it still fails.
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        // The name has not been looked up yet, so a last argument without a value gets a message
        // that covers both a missing value and an unknown option.
        if (i + 1 >= argc) {
            error = std::string(option) + ": needs a value, or is unknown";
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        bool good = true;
        if (option == "--delay") {
            good = parseNumber<UINT>(value, options.delayMs, 1, 1'000'000);
        } else if (option == "--resolution") {
            good = parseNumber<UINT>(value, options.resolutionMs, 0, 1'000'000);
        } else if (option == "--ticks") {
            // At least ten, so that drift has a first and a last tenth.
            good = parseNumber<std::size_t>(value, options.ticks, 10, 100'000'000);
            ticksGiven = true;
        } else if (option == "--seconds") {
            UINT parsed = 0;
            good = parseNumber<UINT>(value, parsed, 1, 1'000'000);
            seconds = parsed;
        } else if (option == "--only") {
            std::string_view rest = value;
            while (good && !rest.empty()) {
                const std::size_t comma = rest.find(',');
                const std::string name(rest.substr(0, comma));
                // For "kill,scale" the first round takes "kill" and leaves "scale"; the second
                // finds no comma and leaves nothing. A trailing comma is harmless, but
                // "kill,,scale" yields an empty name, which is looked up like the others.
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                good = std::find(known.begin(), known.end(), name) != known.end();
                if (!good) {
                    error = "--only: unknown name '" + name + "'; known:";
                    for (const std::string& each : known) error += " " + each;
                }
                options.only.insert(name);
            }
            // The error text with the known names is already set, so this returns before the
            // general "bad value" message could replace it.
            if (!good) return std::nullopt;
            continue;
        } else if (option == "--csv") {
            options.csvPath = value;
        } else if (option == "--plot") {
            options.plotPath = value;
        } else if (option == "--load") {
            good = parseNumber<unsigned>(value, options.load, 0, 4096);
        } else {
            error = std::string(option) + ": unknown option";
            return std::nullopt;
        }
        if (!good) {
            error = std::string(option) + ": bad value '" + std::string(value) + "'";
            return std::nullopt;
        }
    }

    // Done after the loop so that --delay may stand before or after --seconds. At a delay of 20
    // ms, 5 seconds give 250 ticks; at 1000 ms, 1 second gives 1, which is raised to the minimum
    // of 10 that --ticks has too.
    if (seconds) {
        if (ticksGiven) {
            error = "--ticks and --seconds: give one of them";
            return std::nullopt;
        }
        options.ticks = std::max<std::size_t>(
            10, static_cast<std::size_t>(*seconds) * 1000 / options.delayMs);
    }
    return options;
}

}  // namespace bench
