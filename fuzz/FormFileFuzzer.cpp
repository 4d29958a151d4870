// The form-file reader on any bytes: no crash, no undefined behaviour, and every
// failure an Exception whose message names a place inside the text.
#include "FuzzCheck.h"
#include "FormFile.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kSource = "FUZZ";

// Reads the number at the front of text and drops it with the separator after it.
int TakeNumber(std::string_view& text, std::string_view separator) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    FUZZ_CHECK(error == std::errc());
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    FUZZ_CHECK(text.starts_with(separator));
    text.remove_prefix(separator.size());
    return number;
}

// "FUZZ: line L, column C: what", with line L in the text and column C at most one
// past its last byte (a fault at the end of a line or of the text).
void CheckMessage(std::string_view message, std::string_view text) {
    FUZZ_CHECK(message.starts_with(kSource));
    message.remove_prefix(kSource.size());
    FUZZ_CHECK(message.starts_with(": line "));
    message.remove_prefix(7);
    const int line = TakeNumber(message, ", column ");
    const int column = TakeNumber(message, ": ");
    FUZZ_CHECK(!message.empty());

    FUZZ_CHECK(line >= 1 && column >= 1);
    for (int i = 1; i < line; ++i) {
        const std::size_t newline = text.find('\n');
        FUZZ_CHECK(newline != std::string_view::npos);
        text.remove_prefix(newline + 1);
    }
    FUZZ_CHECK(static_cast<std::size_t>(column) <= text.substr(0, text.find('\n')).size() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view of libFuzzer's own buffer, so that ASan sees any read past its end.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const vcl::TFormObject form = vcl::ReadFormFile(text, kSource);
        FUZZ_CHECK(!form.Name.empty() && !form.ClassName.empty());
    } catch (const Exception& e) {
        CheckMessage(e.Message, text);
    }
    // Anything else thrown escapes, and libFuzzer reports it as a crash.
    return 0;
}
