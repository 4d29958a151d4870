// TryStrToInt, StrToIntDef and IntToStr on any bytes: no crash, no undefined behaviour,
// agreement with a second reading of the rules, and IntToStr's text reads back.
#include "FuzzCheck.h"

#include <vcl/SysUtils.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// The same rules by another road: strip the spaces, the prefix or the sign, and let
// std::from_chars read the digits, which must be all that is left.
std::optional<int> Expected(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int base = 10;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            base = 16;
            break;
        }
    }
    bool negative = false;
    if (base == 10 && !text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, magnitude, base);
    if (error != std::errc() || end != last) return std::nullopt;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    return static_cast<int>(negative ? -signedMagnitude : signedMagnitude);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(reinterpret_cast<const char*>(data), size);
    constexpr int kUntouched = 12345;
    int value = kUntouched;
    const bool read = TryStrToInt(text, value);
    const std::optional<int> expected = Expected(text);
    FUZZ_CHECK(read == expected.has_value());
    if (read) {
        FUZZ_CHECK(value == *expected);
        FUZZ_CHECK(StrToIntDef(text, 5) == value && StrToIntDef(text, 1) == value);
        int back = ~value;
        FUZZ_CHECK(TryStrToInt(IntToStr(value), back) && back == value);
    } else {
        FUZZ_CHECK(value == kUntouched);
        FUZZ_CHECK(StrToIntDef(text, 5) == 5 && StrToIntDef(text, 1) == 1);
    }

    // Any 32-bit value, taken from the first bytes, survives the trip to text and back.
    if (size >= sizeof(int)) {
        int number = 0;
        std::memcpy(&number, data, sizeof number);
        int back = ~number;
        FUZZ_CHECK(TryStrToInt(IntToStr(number), back) && back == number);
    }
    return 0;
}
