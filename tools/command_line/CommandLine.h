// A program's command line read against a table of its options, and its usage text made
// from the same table: mmtimer-bench's and mmtimer-soak's. An option takes the argument
// after it as its value, unless it is a flag.
#pragma once

#include <charconv>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace command_line {

// Takes an option's value (empty for a flag); returns an empty string, or what is wrong
// with it.
using Take = std::function<std::string(std::string_view value)>;

struct Option {
    std::string_view name;   // "--delay"
    std::string_view value;  // what it takes, for the usage text ("MS"); empty for a flag
    std::string_view help;   // lines split by '\n'; empty: left out of the usage text
    Take take;
};

// Reads argv[1] onwards; returns an empty string, or what is wrong, after the option's
// name: "--delay: bad value 'x'".
std::string parse(int argc, char** argv, std::span<const Option> options);

// "usage: PROGRAM [options]", then each option with its help in a column.
std::string usage(std::string_view program, std::span<const Option> options);

// A number from least to most, written as std::from_chars reads it.
template <class T>
Take number(T& into, T least, T most) {
    return [&into, least, most](std::string_view text) -> std::string {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !(value >= least && value <= most)) {
            return "bad value '" + std::string(text) + "'";
        }
        into = value;
        return {};
    };
}

inline Take text(std::string& into) {
    return [&into](std::string_view value) {
        into = value;
        return std::string();
    };
}

inline Take flag(bool& into) {
    return [&into](std::string_view) {
        into = true;
        return std::string();
    };
}

}  // namespace command_line
