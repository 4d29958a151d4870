#include "FormFont.h"

#include "CaptionFit.h"
#include "ControlWidget.h"
#include "Layout.h"
#include "Utf16.h"

#include <vcl/StdCtrls.h>

#include <cstdlib>
#include <cwchar>
#include <map>

namespace vcl::win32 {
namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

// Whether the system has the face, or names a substitute for it. For a face it has
// neither for, its font mapper takes any it has, which may be far wider.
bool SystemHasFace(const wchar_t* face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(query.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    const wchar_t substitutes[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";
    DWORD size = 0;
    return found || RegGetValueW(HKEY_LOCAL_MACHINE, substitutes, query.lfFaceName, RRF_RT_REG_SZ, nullptr, nullptr,
                                 &size) == ERROR_SUCCESS;
}

// The desktop's font for messages: its face stands in where the design's is missing or
// cannot draw a size, its size where the design gives none.
LOGFONTW MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont;
}

LOGFONTW WithFace(LOGFONTW logFont, const std::wstring& face) {
    std::wcsncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    logFont.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return logFont;
}

// The design's font as Windows reads it at the screen's density: lfHeight < 0 is the
// characters' height, > 0 the cell's, as for the design's Height.
LOGFONTW DesignedFont(const TFont& font, int screenDpi, int designDpi) {
    // The desktop's own face and size where the design names none, and its face where
    // the system lacks the design's, as on every desktop.
    LOGFONTW logFont = MessageFont();
    if (const std::wstring face = Wide(font.Name); !face.empty() && SystemHasFace(face.c_str()))
        logFont = WithFace(logFont, face);
    if (const int height = font.Height; height != 0) {
        const int pixels = FontPixels(height, screenDpi, designDpi);
        logFont.lfHeight = height < 0 ? -pixels : pixels;
        logFont.lfWidth = 0;
    }
    logFont.lfCharSet = static_cast<BYTE>(static_cast<int>(font.Charset));
    const TFontStyles style = font.Style;
    logFont.lfWeight = style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = style.Contains(fsItalic);
    logFont.lfUnderline = style.Contains(fsUnderline);
    logFont.lfStrikeOut = style.Contains(fsStrikeOut);
    return logFont;
}

// That font at another pixel height, measured as the design's is.
LOGFONTW At(LOGFONTW logFont, int pixels) {
    logFont.lfHeight = logFont.lfHeight < 0 ? -pixels : pixels;
    return logFont;
}

// Whether the font's face draws it at its height: a face of bitmaps has the heights it
// holds, and the font mapper gives the nearest of them for any other.
bool FaceDraws(HDC dc, const LOGFONTW& logFont) {
    const HFONT font = CreateFontIndirectW(&logFont);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteObject(font);
    const LONG drawn = logFont.lfHeight < 0 ? metrics.tmHeight - metrics.tmInternalLeading : metrics.tmHeight;
    return drawn == std::abs(logFont.lfHeight);
}

// Text as the form's window draws it in the design's font at any height, in the
// design's face where it draws that height, else the stand-in; a button's caption has
// the face inside its 3-D edge and the focus rectangle within that.
class TWin32CaptionMeasure final : public TCaptionMeasure {
public:
    TWin32CaptionMeasure(HWND window, const LOGFONTW& font)
        : FWindow(window), FFont(font), FStandIn(MessageFont().lfFaceName), FDC(GetDC(window)) {}
    ~TWin32CaptionMeasure() {
        ReleaseDC(FWindow, FDC);
        for (const auto& [pixels, font] : FFonts) DeleteObject(font);
    }
    TWin32CaptionMeasure(const TWin32CaptionMeasure&) = delete;
    TWin32CaptionMeasure& operator=(const TWin32CaptionMeasure&) = delete;

    TExtent CaptionRoom(const TControl& control) const override {
        RECT room{};
        if (const HWND window = HandleOf(control)) GetClientRect(window, &room);
        if (dynamic_cast<const TButton*>(&control))
            InflateRect(&room, -GetSystemMetrics(SM_CXEDGE) - 1, -GetSystemMetrics(SM_CYEDGE) - 1);
        return {room.right - room.left, room.bottom - room.top};
    }

    TExtent TextExtent(const TControl&, const String& text, int pixels) const override {
        HFONT& font = FFonts[pixels];
        if (!font) font = CreateFontAt(pixels);
        const SIZE extent = LineExtent(FDC, font, Wide(text));
        return {extent.cx, extent.cy};
    }

    // The caller owns the font.
    HFONT CreateFontAt(int pixels) const {
        const LOGFONTW designed = At(FFont, pixels);
        const LOGFONTW logFont = FaceDraws(FDC, designed) ? designed : WithFace(designed, FStandIn);
        return CreateFontIndirectW(&logFont);
    }

private:
    HWND FWindow;
    LOGFONTW FFont;
    std::wstring FStandIn;
    HDC FDC;
    mutable std::map<int, HFONT> FFonts;  // each height made once
};

}  // namespace

HFONT FormFont(const TForm& form, HWND window, int dpi) {
    const LOGFONTW designed = DesignedFont(*form.Font, dpi, form.PixelsPerInch);
    const TWin32CaptionMeasure measure(window, designed);
    return measure.CreateFontAt(FittingFontPixels(form, std::abs(designed.lfHeight), measure));
}

SIZE LineExtent(HDC dc, HFONT font, const std::wstring& text) {
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return {extent.cx, metrics.tmHeight};
}

}  // namespace vcl::win32
