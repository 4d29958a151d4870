/*
 * Converts text to 32-bit integers and back, and compares text without regard to ASCII case.
 * TryStrToInt skips leading spaces and hands the rest to ReadHex or ReadDecimal, which must take
 * it to its last character, so a trailing space fails. Value is written only on success.
 */
#include <vcl/SysUtils.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

int DecimalDigit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length of a hexadecimal prefix at the start of the text, or 0.
std::size_t HexPrefix(std::string_view text) {
    // Needs text that is not empty, which TryStrToInt has made sure of.
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return 1;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 2;
    return 0;
}

bool ReadHex(std::string_view digits, int& value) {
    if (digits.empty()) return false;
    std::uint32_t bits = 0;
    int significant = 0;
    for (const char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        if (significant == 0 && digit == 0) continue;  // leading zeros use no bits
        // Eight digits fill the 32 bits: "$FFFFFFFF" gives -1, a ninth digit fails, yet
        // "$000000001" is 1.
        if (++significant > 8) return false;
        bits = bits << 4 | static_cast<std::uint32_t>(digit);
    }
    value = static_cast<std::int32_t>(bits);  // the 32 bits, read as signed
    return true;
}

bool ReadDecimal(std::string_view text, int& value) {
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    constexpr std::int64_t kLimit = 2147483648;  // the magnitude of the lowest value
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = DecimalDigit(c);
        if (digit < 0) return false;
        magnitude = magnitude * 10 + digit;
        if (magnitude > kLimit) return false;  // stops before it could overflow
    }
    // This magnitude exists only below zero: "-2147483648" is read, "2147483648" fails.
    if (!negative && magnitude == kLimit) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

bool TryStrToInt(const String& S, int& Value) {
    std::string_view text(S);
    // For text of spaces alone the search gives npos, which min turns into the whole length.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.empty()) return false;
    // A sign rules out hexadecimal: "-$10" goes to ReadDecimal, which fails at the "$".
    if (const std::size_t prefix = HexPrefix(text)) return ReadHex(text.substr(prefix), Value);
    return ReadDecimal(text, Value);
}

int StrToIntDef(const String& S, int Default) {
    int value = Default;
    return TryStrToInt(S, value) ? value : Default;
}

String IntToStr(int Value) { return std::to_string(Value); }

bool SameText(const String& A, const String& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t i = 0; i < A.size(); ++i)
        if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
    return true;
}
