/*
 * Parses the text of a form's design into a tree of TFormObject, each with its properties and
 * child objects. ReadFormFile takes one root object from a TReader; ReadObject calls itself for
 * the objects inside, and ReadValue chooses the reader of a value by its first character. The
 * readers share one position, FPos, whose line and column are in FWhere, and they look at a
 * character only after checking that the text has not ended. Input that does not fit ends in an
 * Exception from Fail, so the caller gets a whole tree or none.
 */
#include "FormFile.h"

#include <charconv>
#include <string>

namespace vcl {

String FormFileMessage(std::string_view source, TFormPosition where, std::string_view what) {
    String message(source);
    message += ": line " + std::to_string(where.Line) + ", column " +
               std::to_string(where.Column) + ": ";
    message += what;
    return message;
}

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    // Setting the bit 0x20 makes a capital small: 'F' (0x46) becomes 'f' (0x66), which gives 15.
    // Right only for a character that IsHexDigit accepts.
    return (c | 0x20) - 'a' + 10;
}

// The kinds of value there are, for a message about one that is none of them.
constexpr std::string_view kValueKinds = "an integer, a string, a name or a set";

// How a character is named in a message: itself when printable, else its code.
String Describe(char c) {
    // Taken as unsigned, since a byte beyond ASCII is negative where char is signed: 0xC3 is named
    // "character #195".
    const auto code = static_cast<unsigned char>(c);
    if (code > 32 && code < 127) return String("'") + c + "'";
    return "character #" + std::to_string(code);
}

// The first byte holds the top bits and the length, each later one six bits more: 0xE9 gives C3
// A9, and 0x20AC gives E2 82 AC. Surrogates and codes above 0x10FFFF are for the caller to keep
// out, as ReadCharacterCode does.
void AppendUtf8(String& text, std::uint32_t code) {
    auto byte = [&](std::uint32_t b) { text += static_cast<char>(b); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | code >> 6);
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | code >> 12);
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | code >> 18);
        byte(0x80 | (code >> 12 & 0x3F));
        byte(0x80 | (code >> 6 & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// A recursive-descent reader over the bytes of the file. Every object holds a
// TNesting while it is read, which bounds the recursion.
class TReader {
public:
    TReader(std::string_view text, std::string_view source) : FText(text), FSource(source) {
        // FPos moves without Advance here, so the mark takes up no column in the positions
        // reported.
        if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;  // a UTF-8 byte-order mark
    }

    TFormObject ReadFile() {
        SkipSpace();
        // Taken before the word is read, so that the failure at the end points to the word's
        // start.
        const TFormPosition where = Here();
        if (!AtEnd() && IsLetter(Peek()) && SameText(ReadWord(), "object")) {
            TFormObject root = ReadObject(where);
            SkipSpace();
            if (!AtEnd()) Fail(Here(), "text after the end of the form");
            return root;
        }
        Fail(where, "expected 'object'");
    }

private:
    class TNesting {
    public:
        TNesting(TReader& reader, TFormPosition where) : FReader(reader) {
            // When this throws, the destructor does not run and the count stays raised; that does
            // no harm, as the exception ends the whole read.
            if (++FReader.FDepth > kMaxFormNesting)
                FReader.Fail(where, "nested deeper than " + std::to_string(kMaxFormNesting) +
                                        " levels");
        }
        ~TNesting() { --FReader.FDepth; }
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;

    private:
        TReader& FReader;
    };

    // Being [[noreturn]], it lets ReadFile and ReadValue end in a failure without returning a
    // value.
    [[noreturn]] void Fail(TFormPosition where, std::string_view what) const {
        throw Exception(FormFileMessage(FSource, where, what));
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek() const { return FText[FPos]; }  // only when !AtEnd()
    bool At(char c) const { return !AtEnd() && Peek() == c; }
    TFormPosition Here() const { return FWhere; }

    // Past the byte-order mark, FPos moves only here, which keeps FWhere in step with it. Columns
    // count bytes, so a character beyond ASCII takes more than one, and only '\n' starts a new
    // line. Not to be called at the end of the text.
    void Advance() {
        if (Peek() == '\n') {
            ++FWhere.Line;
            FWhere.Column = 1;
        } else {
            ++FWhere.Column;
        }
        ++FPos;
    }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
            Advance();
    }

    void Expect(char c, std::string_view what) {
        SkipSpace();
        if (!At(c)) Fail(Here(), what);
        Advance();
    }

    // A word: a letter or '_', then letters, digits and '_'. Only where one starts.
    String ReadWord() {
        const std::size_t start = FPos;
        while (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek()))) Advance();
        return String(FText.substr(start, FPos - start));
    }

    String ReadName(std::string_view what) {
        SkipSpace();
        if (AtEnd() || !IsLetter(Peek())) Fail(Here(), what);
        return ReadWord();
    }

    // Words joined by dots with nothing between, such as Font.Name.
    String ReadDottedName() {
        String name = ReadWord();
        while (At('.')) {
            Advance();
            if (AtEnd() || !IsLetter(Peek())) Fail(Here(), "expected a name after '.'");
            name += '.';
            name += ReadWord();
        }
        return name;
    }

    // After the keyword 'object': "Name: TClass", then properties and objects up to 'end'.
    TFormObject ReadObject(TFormPosition where) {
        TNesting nesting(*this, where);
        TFormObject object;
        object.Where = where;
        object.Name = ReadName("expected the object's name");
        Expect(':', "expected ':' after the object's name");
        object.ClassName = ReadName("expected the object's class");
        for (;;) {
            SkipSpace();
            const TFormPosition at = Here();
            if (AtEnd()) Fail(at, "expected 'end' of object " + object.Name);
            if (!IsLetter(Peek())) Fail(at, "expected a property, 'object' or 'end', found " +
                                                Describe(Peek()));
            // The whole dotted name is compared with the keywords, in either case of letters:
            // "END" closes the object, while "EndColor" or "Object.Name" is a property.
            const String name = ReadDottedName();
            if (SameText(name, "end")) return object;
            if (SameText(name, "object"))
                object.Children.push_back(ReadObject(at));
            else
                object.Properties.push_back(ReadPropertyAfterName(name, at));
        }
    }

    TFormProperty ReadPropertyAfterName(const String& name, TFormPosition where) {
        Expect('=', "expected '=' after " + name);
        return TFormProperty{name, ReadValue(), where};
    }

    TFormValue ReadValue() {
        SkipSpace();
        if (AtEnd()) Fail(Here(), "expected a value");
        const char c = Peek();
        // A sign leads to a decimal number only: "-$10" fails in ReadNumber, which expects a digit
        // after the sign.
        if (IsDigit(c) || c == '-' || c == '+') return ReadNumber();
        if (c == '$') return ReadHex();
        if (c == '\'' || c == '#') return ReadString();
        if (IsLetter(c)) return Value(TFormValueKind::Identifier, [&](TFormValue& v) {
            v.Text = ReadDottedName();
        });
        if (c == '[') return ReadSet();
        Fail(Here(), "expected a value (" + String(kValueKinds) + "), found " + Describe(c));
    }

    template <class Fill>
    TFormValue Value(TFormValueKind kind, Fill fill) {
        TFormValue value;
        value.Kind = kind;
        // Taken before fill moves on, so that it is the start of the value.
        value.Where = Here();
        fill(value);
        return value;
    }

    // A number ends where a word could not go on; numbers are whole.
    void EndOfNumber() {
        // Without these checks "12px" would be read as the number 12 followed by a property named
        // px.
        if (At('.')) Fail(Here(), "a number with a fraction: a value is " + String(kValueKinds));
        if (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek())))
            Fail(Here(), "unexpected " + Describe(Peek()) + " in a number");
    }

    TFormValue ReadNumber() {
        TFormValue value;
        value.Where = Here();
        const std::size_t start = FPos;
        if (Peek() == '-' || Peek() == '+') Advance();
        if (AtEnd() || !IsDigit(Peek())) Fail(Here(), "expected a digit");
        while (!AtEnd() && IsDigit(Peek())) Advance();
        EndOfNumber();
        std::string_view digits = FText.substr(start, FPos - start);
        if (digits[0] == '+') digits.remove_prefix(1);  // from_chars takes no '+'
        const char* last = digits.data() + digits.size();
        // from_chars takes the minus sign itself and reports a value too large for its target
        // through ec, so no overflow check is needed in the loop above.
        const std::from_chars_result result = std::from_chars(digits.data(), last, value.Integer);
        if (result.ec != std::errc() || result.ptr != last) Fail(value.Where, "number out of range");
        return value;
    }

    TFormValue ReadHex() {
        TFormValue value;
        value.Where = Here();
        Advance();  // '$'
        if (AtEnd() || !IsHexDigit(Peek())) Fail(Here(), "expected a hexadecimal digit");
        std::uint64_t bits = 0;
        int significant = 0;
        while (!AtEnd() && IsHexDigit(Peek())) {
            const int digit = HexValue(Peek());
            // Leading zeros do not count towards the limit. Sixteen digits from the first that is
            // not zero fill the 64 bits, and one more would push the top ones out.
            if (significant > 0 || digit != 0) ++significant;
            if (significant > 16) Fail(value.Where, "number out of range");
            bits = bits << 4 | static_cast<std::uint64_t>(digit);
            Advance();
        }
        EndOfNumber();
        // The cast reads the 64 bits as signed: sixteen F's give -1, while eight give 4294967295.
        value.Integer = static_cast<std::int64_t>(bits);
        return value;
    }

    // Pieces with nothing between them join: 'abc'#13#10'def'. A '+' joins pieces
    // across white space and lines.
    TFormValue ReadString() {
        TFormValue value;
        value.Kind = TFormValueKind::String;
        value.Where = Here();
        for (;;) {
            while (At('\'') || At('#')) {
                if (Peek() == '\'')
                    ReadQuoted(value.Text);
                else
                    ReadCharacterCode(value.Text);
            }
            SkipSpace();
            // White space alone joins nothing: a second quoted piece without a '+' before it is
            // left to ReadObject, which fails on the quote.
            if (!At('+')) return value;
            Advance();
            SkipSpace();
            if (!At('\'') && !At('#')) Fail(Here(), "expected a string after '+'");
        }
    }

    void ReadQuoted(String& text) {
        // Kept for the message: an unterminated string is reported where it opens, not where its
        // line ends.
        const TFormPosition where = Here();
        Advance();  // the opening quote
        for (;;) {
            if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(where, "unterminated string");
            const char c = Peek();
            Advance();
            // A quote directly followed by another stands for one quote in the text, so 'it''s'
            // gives it's; any other quote ends the piece. The two quotes of an empty string add
            // nothing.
            if (c != '\'') {
                text += c;
            } else if (At('\'')) {
                text += '\'';
                Advance();
            } else {
                return;
            }
        }
    }

    // #nn in decimal or #$hh in hexadecimal: one character by its code.
    void ReadCharacterCode(String& text) {
        const TFormPosition where = Here();
        Advance();  // '#'
        const bool hex = At('$');
        if (hex) Advance();
        auto isCodeDigit = [&](char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
        if (AtEnd() || !isCodeDigit(Peek())) Fail(Here(), "expected a character code");
        std::uint32_t code = 0;
        while (!AtEnd() && isCodeDigit(Peek())) {
            // HexValue serves both bases, as isCodeDigit has let through only the digits of the
            // one in use.
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexValue(Peek()));
            // Checked for each digit, so the next step starts from 0x10FFFF at most and its
            // product with 16 stays well within 32 bits, however many digits follow.
            if (code > 0x10FFFF) Fail(where, "character code out of range");
            Advance();
        }
        // These are the halves of UTF-16 pairs, which UTF-8 does not encode. A character beyond
        // 0xFFFF must be given by its one code: #$1F600 is read, #$D83D#$DE00 fails.
        if (code >= 0xD800 && code <= 0xDFFF) Fail(where, "character code out of range");
        AppendUtf8(text, code);
    }

    TFormValue ReadSet() {
        TFormValue value;
        value.Kind = TFormValueKind::Set;
        value.Where = Here();
        Advance();  // '['
        SkipSpace();
        // The empty set is handled apart because the loop below wants a name first, which also
        // makes "[a,]" fail after its comma.
        if (At(']')) {
            Advance();
            return value;
        }
        for (;;) {
            // Names are kept in the order written, and one that comes twice is kept twice.
            value.Names.push_back(ReadName("expected a name in the set"));
            SkipSpace();
            if (At(']')) {
                Advance();
                return value;
            }
            Expect(',', "expected ',' or ']' in the set");
        }
    }

    // Views on the caller's text and source name, which must outlive the reader. What is read is
    // copied into Strings on the way.
    std::string_view FText;
    std::string_view FSource;
    std::size_t FPos = 0;
    TFormPosition FWhere;
    int FDepth = 0;
};

}  // namespace

TFormObject ReadFormFile(std::string_view text, std::string_view source) {
    return TReader(text, source).ReadFile();
}

}  // namespace vcl
