// Forms on Win32: a top-level window per form (FormWindow.h), its controls as child
// windows.
#include "Backend.h"
#include "Desktop.h"
#include "FormFont.h"
#include "FormWindow.h"
#include "Labelling.h"
#include "Layout.h"
#include "Utf16.h"
#include "WindowClass.h"

#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <windows.h>

#include <algorithm>
#include <utility>

namespace vcl {
namespace win32 {
namespace {

RECT BoundsInParent(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The outer size at which the window's client area shows every control whole with the
// design's margin right of and below them, and at least the one given. A control
// counts by its own visibility: a form not yet shown hides every control.
SIZE SizeToShowControls(TForm& form, SIZE outer) {
    const HWND window = HandleOf(form);
    LONG right = 0, bottom = 0;
    for (int i = 0; i < form.ControlCount(); ++i)
        if (const HWND control = HandleOf(*form.Controls(i));
            control && (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE)) {
            const RECT bounds = BoundsInParent(control);
            right = std::max(right, bounds.right);
            bottom = std::max(bottom, bounds.bottom);
        }
    if (right == 0 && bottom == 0) return outer;
    const TMargin margin = DesignMargin(form, WindowOf(form).Dpi);
    // The frame is the same at any size of the window.
    RECT client, frame;
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    const LONG frameWidth = frame.right - frame.left - client.right;
    const LONG frameHeight = frame.bottom - frame.top - client.bottom;
    return {std::max(outer.cx, right + margin.Right + frameWidth), std::max(outer.cy, bottom + margin.Bottom + frameHeight)};
}

// Grows the window where its client area would not show every control whole with the
// design's margin beside them.
void GrowToShowControls(TForm& form) {
    const HWND window = HandleOf(form);
    RECT outer;
    GetWindowRect(window, &outer);
    const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    const SIZE grown = SizeToShowControls(form, size);
    if (grown.cx != size.cx || grown.cy != size.cy)
        SetWindowPos(window, nullptr, 0, 0, grown.cx, grown.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The size an auto-sized label takes: its caption's width in the font, one line high.
SIZE CaptionExtent(HWND label, HFONT font) {
    const HDC dc = GetDC(label);
    const SIZE extent = LineExtent(dc, font, WideTextOf(label));
    ReleaseDC(label, dc);
    return extent;
}

}  // namespace
}  // namespace win32

TControlWidgetPtr MakeFormWindow(TForm& form, const String& className) {
    TControlWidgetPtr widget(new win32::TFormWindow(form));
    // Named after the form's class, as the VCL names it.
    const std::wstring windowClass = win32::Wide(className);
    win32::RegisterWindowClass(windowClass.c_str(), &win32::FormProcedure);
    const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, windowClass.c_str(), L"",
                                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                                        nullptr);
    if (!window) throw Exception("cannot make the window of " + className + ": error " + IntToStr(static_cast<int>(GetLastError())));
    // Only now: the form is not yet a TForm while its window is being made.
    win32::Attach(*widget, window);
    static_cast<win32::TFormWindow&>(*widget).Dpi = win32::WindowPixelsPerInch(window);
    return widget;
}

void RealiseForm(TForm& form) {
    win32::TFormWindow& state = win32::WindowOf(form);
    const HWND window = state.Handle;
    if (!window) return;
    const int dpi = state.Dpi;
    const int designDpi = form.PixelsPerInch;

    state.TakeColours(form);

    // The controls are placed first: the font is the one at which their captions fit.
    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* control = form.Controls(i);
        if (const HWND child = win32::HandleOf(*control)) {
            const TBounds bounds = ScaledBounds(*control, dpi, designDpi);
            SetWindowPos(child, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    const HFONT font = win32::FormFont(form, window, dpi);
    const HFONT oldFont = std::exchange(state.Font, font);
    for (int i = 0; i < form.ControlCount(); ++i) {
        TControl* control = form.Controls(i);
        const HWND child = win32::HandleOf(*control);
        if (!child) continue;
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (auto* label = dynamic_cast<TLabel*>(control); label && label->AutoSize) {
            const SIZE extent = win32::CaptionExtent(child, font);
            SetWindowPos(child, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Tab follows the order of the children, so that order is the tab order; a label
    // stands just before the control it names, where screen readers take a control's
    // name from, and Tab passes it by (it takes no focus).
    const std::vector<TLabelFor> labels = LabelsFor(form);
    HWND previous = HWND_TOP;
    auto placeNext = [&previous](HWND child) {
        SetWindowPos(child, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = child;
    };
    for (TWinControl* control : TabOrderOf(form)) {
        if (const TLabel* label = LabelOf(labels, *control))
            if (const HWND labelWindow = win32::HandleOf(*label)) placeNext(labelWindow);
        if (const HWND child = win32::HandleOf(*control)) placeNext(child);
    }
    if (oldFont) DeleteObject(oldFont);
    // The children too: WS_CLIPCHILDREN keeps the form's own repaint off them, and
    // WM_SETFONT above did not redraw them.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    win32::GrowToShowControls(form);
}

void PlaceFormWindow(TForm& form) {
    const HWND window = win32::HandleOf(form);
    if (!window) return;
    const TBounds bounds = ScaledBounds(form, win32::WindowOf(form).Dpi, form.PixelsPerInch);
    // In one move, at the size that shows every control. Where a window manager frames
    // the window (Wine on X11), it applies each size asked of a window not yet mapped
    // in turn and tells the window of each; Wine takes such a report for the window
    // manager's own choice once the window shows, so a window placed at its designed
    // size and grown after it could show at the designed size until the next report.
    const SIZE outer = win32::SizeToShowControls(form, {bounds.Width, bounds.Height});
    SetWindowPos(window, nullptr, bounds.Left, bounds.Top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowForm(TForm& form) {
    const HWND window = win32::HandleOf(form);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
}

void CloseForm(TForm& form) { SendMessageW(win32::HandleOf(form), WM_CLOSE, 0, 0); }

bool FormVisible(const TForm& form) { return IsWindowVisible(win32::HandleOf(form)) != FALSE; }

}  // namespace vcl
