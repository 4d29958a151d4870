// The standard controls on Win32: a STATIC, an EDIT and a BUTTON of the system's own.
#include "Backend.h"
#include "ControlWidget.h"
#include "EditWidget.h"

#include <windows.h>

namespace vcl {

// A button's form runs its Click on BN_CLICKED: the mouse, Space, and Return while it
// has the focus.
TControlWidgetPtr MakeControlWidget(TControl& control, TControlKind kind) {
    switch (kind) {
    case TControlKind::Label:
        return win32::MakeChildWindow(TControlWidgetPtr(new TControlWidget(control)), L"STATIC", SS_NOPREFIX);
    case TControlKind::Edit: return win32::MakeEditWidget(control, WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    case TControlKind::Button:
        return win32::MakeChildWindow(TControlWidgetPtr(new TControlWidget(control)), L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
    }
    throw Exception("no window for this kind of control");
}

String ControlText(const TControl& control) { return win32::TextOf(win32::HandleOf(control)); }

void SetControlText(TControl& control, const String& text) {
    const HWND window = win32::HandleOf(control);
    if (!window) return;
    if (dynamic_cast<TEdit*>(&control))
        win32::WriteEdit(window, text);
    else
        win32::SetText(window, text);
}

void AlignLabel(TLabel& label, TAlignment alignment, TTextLayout layout) {
    const HWND window = win32::HandleOf(label);
    if (!window) return;
    // A STATIC centres one line of text vertically with SS_CENTERIMAGE, and has no
    // bottom alignment: tlBottom shows as tlTop.
    const DWORD horizontal = alignment == taRightJustify ? SS_RIGHT : alignment == taCenter ? SS_CENTER : SS_LEFT;
    const DWORD bits = horizontal | (layout == tlCenter ? SS_CENTERIMAGE : 0);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~(SS_TYPEMASK | SS_CENTERIMAGE)) | bits));
    InvalidateRect(window, nullptr, TRUE);
}

void SetEditReadOnly(TEdit& edit, bool readOnly) { SendMessageW(win32::HandleOf(edit), EM_SETREADONLY, readOnly, 0); }

}  // namespace vcl
