// The text form format, as read: a tree of objects, each with its class, its
// properties in the order written, and the objects nested in it.
//
//     object Form1: TForm1
//       Caption = 'Form1'#13'x' + 'more'      strings: '' is a quote, #nn a character
//       Font.Height = -13                     dotted names; integers, $hex
//       Color = clBtnFace                     identifiers, dotted too
//       BorderIcons = [biSystemMenu]          sets of identifiers
//       object Label1: TLabel ... end
//     end
//
// Values are of those kinds only: a list, a collection, binary data or a fraction is
// an error at its place. Keywords and names compare ignoring case. Reading never
// recurses deeper than kMaxFormNesting: objects nested deeper are an error.
#pragma once

#include <vcl/SysUtils.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vcl {

inline constexpr int kMaxFormNesting = 64;

struct TFormPosition {
    int Line = 1;
    int Column = 1;  // in bytes, from 1
};

enum class TFormValueKind { Integer, String, Identifier, Set };

struct TFormValue {
    TFormValueKind Kind = TFormValueKind::Integer;
    TFormPosition Where;
    std::int64_t Integer = 0;
    String Text;                // String (UTF-8), Identifier (dotted)
    std::vector<String> Names;  // Set
};

struct TFormProperty {
    String Name;  // dotted, such as Font.Name
    TFormValue Value;
    TFormPosition Where;
};

struct TFormObject {
    String Name;
    String ClassName;
    TFormPosition Where;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// Reads a whole form file: one object and nothing after it but white space. Any fault
// is an Exception "<source>: line L, column C: <what is wrong>".
TFormObject ReadFormFile(std::string_view text, std::string_view source);

// "<source>: line L, column C: <what>", the form of every message about a form file.
String FormFileMessage(std::string_view source, TFormPosition where, std::string_view what);

}  // namespace vcl
