// Colours and fonts.
#pragma once

#include <vcl/System.h>

#include <cstdint>
#include <initializer_list>

// A colour: $00BBGGRR for a fixed colour, or one of the system's colours below,
// which the library takes from the palette of the desktop it runs on.
using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBtnFace = clSystemColor | 1;     // face of buttons and dialogs
inline constexpr TColor clBtnText = clSystemColor | 2;     // text on buttons
inline constexpr TColor clWindow = clSystemColor | 3;      // background of edits
inline constexpr TColor clWindowText = clSystemColor | 4;  // text of windows and edits
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    TFontStyles() = default;
    TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (const TFontStyle style : styles) FBits |= 1u << style;
    }
    bool Contains(TFontStyle style) const { return (FBits & 1u << style) != 0; }
    TFontStyles With(TFontStyle style) const {
        TFontStyles styles = *this;
        styles.FBits |= 1u << style;
        return styles;
    }
    bool operator==(const TFontStyles&) const = default;

private:
    unsigned FBits = 0;
};

// Windows' own values; its <wingdi.h> defines them as macros where it comes first.
#ifndef DEFAULT_CHARSET
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
#endif

class TControl;

// A control's font. Height < 0: characters that many pixels high; > 0: the height
// of a line. Both are at the form's PixelsPerInch and scaled with it. A face the
// desktop does not have falls back to its sans-serif face. Charset is kept and has
// no effect: text is Unicode.
class TFont {
public:
    explicit TFont(TControl* AOwner) : FOwner(AOwner) {}
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

private:
    String GetName() const { return FName; }
    void SetName(const String& value) {
        FName = value;
        Changed();
    }
    int GetHeight() const { return FHeight; }
    void SetHeight(const int& value) {
        FHeight = value;
        Changed();
    }
    TColor GetColor() const { return FColor; }
    void SetColor(const TColor& value) {
        FColor = value;
        Changed();
    }
    int GetCharset() const { return FCharset; }
    void SetCharset(const int& value) { FCharset = value; }
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(const TFontStyles& value) {
        FStyle = value;
        Changed();
    }
    void Changed();

    TControl* const FOwner;
    String FName;  // empty: the desktop's own face
    int FHeight = 0;  // 0: the desktop's own size
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
    TFontStyles FStyle;

public:
    TProperty<&TFont::GetName, &TFont::SetName> Name{this};
    TProperty<&TFont::GetHeight, &TFont::SetHeight> Height{this};
    TProperty<&TFont::GetColor, &TFont::SetColor> Color{this};
    TProperty<&TFont::GetCharset, &TFont::SetCharset> Charset{this};
    TProperty<&TFont::GetStyle, &TFont::SetStyle> Style{this};
};
