// The text <-> integer conversions and the application's texts, as tables.
#include "ApplicationText.h"

#include <vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks the conversions between text and int, and the functions that derive the exception box's
// text and the program's title, against listed inputs and results. Each IntCase runs as a test of
// its own and goes through both TryStrToInt and StrToIntDef, so the two must agree on what counts
// as a number. The other tests walk through their values in a single body.
struct IntCase {
    const char* text;
    std::optional<int> number;  // nullopt: not a number
};

// GoogleTest finds this by argument-dependent lookup; the quotes keep an empty text or a leading
// space visible in a failure.
void PrintTo(const IntCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class StrToIntDefTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntDefTest, ReadsTheWholeTextOrGivesTheDefault) {
    const IntCase& c = GetParam();
    // No case in the table has this number, so finding it afterwards means that nothing was
    // written.
    int value = 12345;
    EXPECT_EQ(TryStrToInt(c.text, value), c.number.has_value());
    EXPECT_EQ(value, c.number.value_or(12345)) << "a failed read leaves the value alone";
    // Two different defaults, so a fixed fallback value inside the function could not pass both
    // lines.
    EXPECT_EQ(StrToIntDef(c.text, 5), c.number.value_or(5));
    EXPECT_EQ(StrToIntDef(c.text, 1), c.number.value_or(1));
}

// Leading zeros do not count towards the range: $00000000FFFFFFFF still fits 32 bits and reads as
// -1, while $100000000 needs 33 bits and is refused. A sign goes with decimal digits only, and of
// white space only leading spaces are skipped, not a tab.
INSTANTIATE_TEST_SUITE_P(
    Rules, StrToIntDefTest,
    ::testing::Values(
        // decimal, signs, leading zeros, leading spaces
        IntCase{"0", 0}, IntCase{"10", 10}, IntCase{"010", 10}, IntCase{"+10", 10},
        IntCase{"-1", -1}, IntCase{"-0", 0}, IntCase{" 10", 10}, IntCase{"   -7", -7},
        IntCase{"0000000000002147483647", 2147483647},
        // range
        IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483648},
        IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
        IntCase{"99999999999999999999", std::nullopt},
        // hexadecimal prefixes, digits of either case, 32 bits read as signed
        IntCase{"$0A", 10}, IntCase{"x0a", 10}, IntCase{"X0a", 10}, IntCase{"0x0A", 10},
        IntCase{"0X0A", 10}, IntCase{"$aBcD", 0xABCD}, IntCase{" $10", 16},
        IntCase{"$FFFFFFFF", -1}, IntCase{"$80000000", -2147483647 - 1},
        IntCase{"$7FFFFFFF", 2147483647}, IntCase{"$00000000FFFFFFFF", -1},
        IntCase{"$100000000", std::nullopt}, IntCase{"$", std::nullopt},
        IntCase{"0x", std::nullopt}, IntCase{"x", std::nullopt}, IntCase{"$G", std::nullopt},
        IntCase{"-$1", std::nullopt}, IntCase{"+0x1", std::nullopt}, IntCase{"$-1", std::nullopt},
        // not numbers: empty, letters, trailing or other white space, fractions
        IntCase{"", std::nullopt}, IntCase{" ", std::nullopt}, IntCase{"abc", std::nullopt},
        IntCase{"10 ", std::nullopt}, IntCase{"1 0", std::nullopt}, IntCase{"\t10", std::nullopt},
        IntCase{"1.5", std::nullopt}, IntCase{"1e3", std::nullopt}, IntCase{"-", std::nullopt},
        IntCase{"+", std::nullopt}, IntCase{"--1", std::nullopt}, IntCase{"1-", std::nullopt}));

TEST(IntToStrTest, WritesSignedDecimalWithoutPadding) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(10), "10");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    // Written as a subtraction because the literal 2147483648 does not fit an int.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
}

TEST(ExceptionBoxTextTest, AddsAFullStopAfterACharacterAboveIt) {
    // The a-umlaut ends in the byte 0xA4, which would be negative as a signed char; it has to rank
    // above '.' all the same.
    const std::pair<String, String> cases[] = {
        {"x", "x."},   {"x.", "x."},   {"x!", "x!"},     {"x)", "x)"},  {"", ""},
        {"x/", "x/."},  // '/' is the character after '.'
        {"x-", "x-"},   {"Fehler \xC3\xA4", "Fehler \xC3\xA4."},  // a letter beyond ASCII
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(vcl::ExceptionBoxText(message), shown) << message;
}

TEST(TitleFromProgramPathTest, IsTheFileNameWithoutItsExtension) {
    // Slash and backslash both separate folders, whichever comes last. Only the last extension
    // goes, so a.b.c gives a.b, and a dot that starts the name begins no extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/mmtimer", "mmtimer"}, {"mmtimer.exe", "mmtimer"}, {"./a.b.c", "a.b"},
        {"build/bin/.hidden", ".hidden"}, {"", ""}, {"C:\\Program Files\\mmtimer.exe", "mmtimer"},
        {"Z:\\work/bin\\x.exe", "x"},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(vcl::TitleFromProgramPath(path), title) << path;
}

}  // namespace
