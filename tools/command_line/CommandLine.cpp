/*
 * Hands each value to its option's take as it is met and stops at the first error, so what earlier
 * arguments set stays set.
 */
#include "CommandLine.h"

#include <algorithm>

namespace command_line {

constexpr std::size_t kHelpColumn = 21;  // where usage() starts each line of help

std::string parse(int argc, char** argv, std::span<const Option> options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const Option& each) { return each.name == name; });
        if (option == options.end()) return name + ": unknown option";
        std::string_view value;
        if (!option->value.empty()) {
            // The next argument is consumed whatever it looks like: "--delay --every" gives
            // --delay the value "--every".
            if (++i == argc) return name + ": needs a value";
            value = argv[i];
        }
        if (const std::string wrong = option->take(value); !wrong.empty()) return name + ": " + wrong;
    }
    return {};
}

std::string usage(std::string_view program, std::span<const Option> options) {
    std::string text = "usage: " + std::string(program) + " [options]\n";
    for (const Option& option : options) {
        if (option.help.empty()) continue;
        std::string line = "  " + std::string(option.name);
        if (!option.value.empty()) line += " " + std::string(option.value);
        // The max keeps resize from cutting a long name: "  --seconds S" grows from 13 characters
        // to 21, while 25 become 26.
        line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
        for (const char c : option.help) {
            line += c;
            // Later help lines keep this column even after a long name.
            if (c == '\n') line.append(kHelpColumn, ' ');
        }
        text += line + '\n';
    }
    return text;
}

}  // namespace command_line
