// Forms on Win32: a top-level window of a class named after the form's class, its
// controls as child windows, painted in the design's colours and font.
#include "Backend.h"
#include "CaptionFit.h"
#include "Desktop.h"
#include "Dispatch.h"
#include "FormState.h"
#include "Handle.h"
#include "Layout.h"

#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <utility>

namespace vcl {
namespace {

// A form's window and what it paints with.
struct TFormWindow : TControlWidget {
    using TControlWidget::TControlWidget;
    ~TFormWindow() override {
        Destroy();  // before what it paints with
        if (Font) DeleteObject(Font);
        if (Background) DeleteObject(Background);
    }

    HFONT Font = nullptr;
    HBRUSH Background = nullptr;
    COLORREF BackColor = 0;
    COLORREF TextColor = 0;
    HWND Focus = nullptr;  // the control that had the focus when the form was last active
    int Dpi = 96;          // the density of the monitor it is on, which it is realised at
};

TFormWindow& WindowOf(const TForm& form) { return static_cast<TFormWindow&>(form.Widget()); }

COLORREF ColorRef(TColor color) {
    switch (color) {
    case clBtnFace: return GetSysColor(COLOR_BTNFACE);
    case clBtnText: return GetSysColor(COLOR_BTNTEXT);
    case clWindow: return GetSysColor(COLOR_WINDOW);
    case clWindowText: return GetSysColor(COLOR_WINDOWTEXT);
    default: return static_cast<COLORREF>(color) & 0xFFFFFF;  // $00BBGGRR, as COLORREF
    }
}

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

// The design's font as Windows reads it at the screen's density: lfHeight < 0 is the
// characters' height, > 0 the cell's, as for the design's Height.
LOGFONTW DesignedFont(const TFont& font, int screenDpi, int designDpi) {
    // The desktop's own face and size where the design names none, and its face where
    // the system lacks the design's, as on every desktop.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW logFont = metrics.lfMessageFont;
    if (const std::wstring face = Wide(font.Name); !face.empty() && SystemHasFace(face.c_str())) {
        std::wcsncpy(logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        logFont.lfFaceName[LF_FACESIZE - 1] = L'\0';
    }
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
HFONT CreateFontAt(LOGFONTW logFont, int pixels) {
    logFont.lfHeight = logFont.lfHeight < 0 ? -pixels : pixels;
    return CreateFontIndirectW(&logFont);
}

// One line of text in the font: its width, and the font's height.
SIZE LineExtent(HDC dc, HFONT font, const std::wstring& text) {
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    return {extent.cx, metrics.tmHeight};
}

// Text as the form's window draws it in the design's font at any height; a button's
// caption has the face inside its 3-D edge and the focus rectangle within that.
class TWin32CaptionMeasure final : public TCaptionMeasure {
public:
    TWin32CaptionMeasure(HWND window, const LOGFONTW& font) : FWindow(window), FFont(font), FDC(GetDC(window)) {}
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

    TExtent TextExtent(const String& text, int pixels) const override {
        HFONT& font = FFonts[pixels];
        if (!font) font = CreateFontAt(FFont, pixels);
        const SIZE extent = LineExtent(FDC, font, Wide(text));
        return {extent.cx, extent.cy};
    }

private:
    HWND FWindow;
    LOGFONTW FFont;
    HDC FDC;
    mutable std::map<int, HFONT> FFonts;  // each height made once
};

// The form's colours as the system gives them now (clBtnFace and the like follow it),
// and the brush that paints its background in them.
void TakeColours(const TForm& form, TFormWindow& state) {
    state.BackColor = ColorRef(form.Color);
    state.TextColor = ColorRef(form.Font->Color);
    if (const HBRUSH old = std::exchange(state.Background, CreateSolidBrush(state.BackColor))) DeleteObject(old);
}

RECT BoundsInParent(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// Grows the window where its client area would not show every control whole. A
// control counts by its own visibility: a form not yet shown hides every control.
void GrowToShowControls(TForm& form) {
    const HWND window = HandleOf(form);
    LONG right = 0, bottom = 0;
    for (int i = 0; i < form.ControlCount(); ++i)
        if (const HWND control = HandleOf(*form.Controls(i));
            control && (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE)) {
            const RECT bounds = BoundsInParent(control);
            right = std::max(right, bounds.right);
            bottom = std::max(bottom, bounds.bottom);
        }
    RECT client;
    GetClientRect(window, &client);
    if (client.right >= right && client.bottom >= bottom) return;
    RECT outer;
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + std::max(0L, right - client.right),
                 outer.bottom - outer.top + std::max(0L, bottom - client.bottom),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The size an auto-sized label takes: its caption's width in the font, one line high.
SIZE CaptionExtent(HWND label, HFONT font) {
    const HDC dc = GetDC(label);
    const SIZE extent = LineExtent(dc, font, WideTextOf(label));
    ReleaseDC(label, dc);
    return extent;
}

HWND FirstInTabOrder(TForm& form) {
    for (TWinControl* control : TabOrderOf(form))
        if (const HWND window = HandleOf(*control); window && IsWindowVisible(window) && IsWindowEnabled(window))
            return window;
    return nullptr;
}

// What a form's window does beyond DefWindowProc; false leaves the message to it.
bool HandleFormMessage(TForm& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    TFormWindow& state = WindowOf(form);
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
            if (auto* button = dynamic_cast<TButton*>(ControlOf(reinterpret_cast<HWND>(lParam)))) button->Click();
            return true;
        }
        return LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL;  // Return or Escape with no button to click
    case DM_GETDEFID:
        // Return clicks the focused button, as on a dialog.
        if (const HWND focus = GetFocus(); focus && GetParent(focus) == window && dynamic_cast<TButton*>(ControlOf(focus))) {
            result = MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
            return true;
        }
        result = 0;
        return true;
    case WM_CTLCOLORSTATIC:  // labels, and read-only edits
    case WM_CTLCOLORBTN:
        SetTextColor(reinterpret_cast<HDC>(wParam), state.TextColor);
        SetBkColor(reinterpret_cast<HDC>(wParam), state.BackColor);
        result = reinterpret_cast<LRESULT>(state.Background);
        return state.Background != nullptr;
    case WM_CTLCOLOREDIT:
        SetTextColor(reinterpret_cast<HDC>(wParam), state.TextColor);
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        return true;
    case WM_ERASEBKGND: {
        if (!state.Background) return false;
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, state.Background);
        result = 1;
        return true;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(window, focus)) state.Focus = focus;
        }
        return false;
    case WM_SETFOCUS: {
        // The form passes the focus on to a control, as a dialog does.
        HWND focus = state.Focus && IsWindow(state.Focus) && IsChild(window, state.Focus) ? state.Focus : nullptr;
        if (!focus) focus = FirstInTabOrder(form);
        if (focus) SetFocus(focus);
        return focus != nullptr;
    }
    case WM_DPICHANGED: {
        // On a monitor of another density: the design realised again at it, in the
        // rectangle that the system suggests (grown where a control would not show whole).
        state.Dpi = HIWORD(wParam);
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RealiseForm(form);
        result = 0;
        return true;
    }
    case WM_SYSCOLORCHANGE:
        // A high-contrast theme, say. Windows tells only top-level windows; the controls
        // hear of it from their form.
        TakeColours(form, state);
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        result = 0;
        return true;
    case WM_SETTINGCHANGE:
        // Other frame sizes, or another face for the desktop's text, which a design
        // without a face of its own, or with one the system lacks, shows in.
        if (wParam == SPI_SETNONCLIENTMETRICS) {
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            RealiseForm(form);
        }
        return false;
    case WM_CLOSE:
        // The form stays and only hides, as a VCL form does; its owner destroys it.
        ShowWindow(window, SW_HIDE);
        if (Application->MainForm() == &form) PostQuitMessage(0);
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A form under construction or destruction is not yet, or no longer, a TForm.
    if (auto* form = dynamic_cast<TForm*>(ControlOf(window)); form && TFormState::Loaded(*form)) {
        LRESULT result = 0;
        bool handled = false;
        Dispatch([&] { handled = HandleFormMessage(*form, window, message, wParam, lParam, result); });
        if (handled) return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TControlWidgetPtr MakeFormWindow(TForm& form, const String& className) {
    Application->Initialize();  // every window of the library is made after it
    TControlWidgetPtr widget(new TFormWindow(form));
    // Named after the form's class, as the VCL names it.
    const std::wstring windowClass = Wide(className);
    RegisterWindowClass(windowClass.c_str(), &FormProcedure);
    const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, windowClass.c_str(), L"",
                                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                                        nullptr);
    if (!window) throw Exception("cannot make the window of " + className + ": error " + IntToStr(static_cast<int>(GetLastError())));
    // Only now: the form is not yet a TForm while its window is being made.
    Attach(*widget, window);
    static_cast<TFormWindow&>(*widget).Dpi = WindowPixelsPerInch(window);
    return widget;
}

void RealiseForm(TForm& form) {
    TFormWindow& state = WindowOf(form);
    const HWND window = state.Handle;
    if (!window) return;
    const int dpi = state.Dpi;
    const int designDpi = form.PixelsPerInch;

    TakeColours(form, state);

    // The controls are placed first: the font is the one at which their captions fit.
    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* control = form.Controls(i);
        if (const HWND child = HandleOf(*control)) {
            const TBounds bounds = ScaledBounds(*control, dpi, designDpi);
            SetWindowPos(child, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    const LOGFONTW designed = DesignedFont(*form.Font, dpi, designDpi);
    const int pixels = FittingFontPixels(form, std::abs(designed.lfHeight), TWin32CaptionMeasure(window, designed));
    const HFONT font = CreateFontAt(designed, pixels);
    const HFONT oldFont = std::exchange(state.Font, font);
    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* control = form.Controls(i);
        const HWND child = HandleOf(*control);
        if (!child) continue;
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (auto* label = dynamic_cast<TLabel*>(control); label && label->AutoSize) {
            const SIZE extent = CaptionExtent(child, font);
            SetWindowPos(child, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Tab follows the order of the children, so that order is the tab order.
    HWND previous = HWND_TOP;
    for (TWinControl* control : TabOrderOf(form))
        if (const HWND child = HandleOf(*control)) {
            SetWindowPos(child, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            previous = child;
        }
    if (oldFont) DeleteObject(oldFont);
    // The children too: WS_CLIPCHILDREN keeps the form's own repaint off them, and
    // WM_SETFONT above did not redraw them.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    GrowToShowControls(form);
}

void PlaceFormWindow(TForm& form) {
    const HWND window = HandleOf(form);
    if (!window) return;
    const TBounds bounds = ScaledBounds(form, WindowOf(form).Dpi, form.PixelsPerInch);
    SetWindowPos(window, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    GrowToShowControls(form);
}

void ShowForm(TForm& form) {
    const HWND window = HandleOf(form);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
}

void CloseForm(TForm& form) { SendMessageW(HandleOf(form), WM_CLOSE, 0, 0); }

bool FormVisible(const TForm& form) { return IsWindowVisible(HandleOf(form)) != FALSE; }

}  // namespace vcl
