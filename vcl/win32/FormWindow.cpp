#include "FormWindow.h"

#include "Backend.h"
#include "Desktop.h"
#include "Dispatch.h"
#include "FormState.h"
#include "Layout.h"

#include <vcl/StdCtrls.h>

#include <utility>

namespace vcl::win32 {
namespace {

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
            if (auto* button = dynamic_cast<TButton*>(ControlOf(reinterpret_cast<HWND>(lParam)))) ButtonClicked(*button);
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
        state.TakeColours(form);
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
        FormClosed(form);
        return true;
    default:
        return false;
    }
}

}  // namespace

TFormWindow::~TFormWindow() {
    Destroy();  // before what it paints with
    if (Font) DeleteObject(Font);
    if (Background) DeleteObject(Background);
}

void TFormWindow::TakeColours(const TForm& form) {
    BackColor = ColorOf(form.Color);
    TextColor = ColorOf(form.Font->Color);
    if (const HBRUSH old = std::exchange(Background, CreateSolidBrush(BackColor))) DeleteObject(old);
}

TFormWindow& WindowOf(const TForm& form) { return static_cast<TFormWindow&>(form.Widget()); }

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

}  // namespace vcl::win32
