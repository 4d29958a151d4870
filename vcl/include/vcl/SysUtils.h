// Exception and the conversions between text and integers.
#pragma once

#include <vcl/System.h>

#include <exception>
#include <utility>

// The base of the library's exceptions: a text message.
class Exception : public std::exception {
public:
    explicit Exception(String Msg) : Message(std::move(Msg)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    String Message;
};

// Reads text as a signed 32-bit integer, all of it or nothing:
//  - leading spaces (code 32 only) are skipped; nothing else is, a trailing space included;
//  - then "-" or "+" and decimal digits, or decimal digits alone ("010" is 10), within
//    -2147483648 .. 2147483647;
//  - or a prefix "$", "x", "X", "0x", "0X" and hexadecimal digits using at most 32 bits
//    (leading zeros do not count), read as signed: "$FFFFFFFF" is -1. No sign before it.
// Empty text, a prefix or sign without digits, or any other character is not a number:
// TryStrToInt then returns false and leaves Value alone.
bool TryStrToInt(const String& S, int& Value);

// As TryStrToInt; Default when the text is not a number.
int StrToIntDef(const String& S, int Default);

// Signed decimal: "-" for a negative value, no sign otherwise, no leading zeros.
String IntToStr(int Value);

// Equal ignoring the case of ASCII letters, as names in form files compare.
bool SameText(const String& A, const String& B);
