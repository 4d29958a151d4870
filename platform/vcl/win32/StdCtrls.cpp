// The standard controls on Win32: a STATIC, an EDIT and a BUTTON of the system's own.
#include "Handle.h"

#include <vcl/StdCtrls.h>

#include <windows.h>

namespace {

DWORD LabelStyle(TAlignment alignment, TTextLayout layout) {
    // A STATIC centres one line of text vertically with SS_CENTERIMAGE, and has no
    // bottom alignment: tlBottom shows as tlTop.
    const DWORD horizontal = alignment == taRightJustify ? SS_RIGHT : alignment == taCenter ? SS_CENTER : SS_LEFT;
    return horizontal | (layout == tlCenter ? SS_CENTERIMAGE : 0);
}

void SetStyleBits(HWND window, DWORD mask, DWORD bits) {
    if (!window) return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>((style & ~mask) | bits));
    InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

// --- TLabel ----------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, vcl::MakeChildWindow(*this, L"STATIC", SS_NOPREFIX | LabelStyle(taLeftJustify, tlTop))) {}

String TLabel::GetCaption() const { return vcl::TextOf(vcl::HandleOf(*this)); }

void TLabel::SetCaption(const String& value) {
    vcl::SetText(vcl::HandleOf(*this), value);
    Changed();  // an auto-sized label takes the caption's size
}

void TLabel::SetAlignment(const TAlignment& value) {
    FAlignment = value;
    SetStyleBits(vcl::HandleOf(*this), SS_TYPEMASK | SS_CENTERIMAGE, LabelStyle(FAlignment, FLayout));
}

void TLabel::SetLayout(const TTextLayout& value) {
    FLayout = value;
    SetStyleBits(vcl::HandleOf(*this), SS_TYPEMASK | SS_CENTERIMAGE, LabelStyle(FAlignment, FLayout));
}

// --- TEdit -----------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner, vcl::MakeChildWindow(*this, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                               WS_EX_CLIENTEDGE)) {}

String TEdit::GetText() const { return vcl::TextOf(vcl::HandleOf(*this)); }

void TEdit::SetText(const String& value) { vcl::SetText(vcl::HandleOf(*this), value); }

bool TEdit::GetReadOnly() const { return (GetWindowLongPtrW(vcl::HandleOf(*this), GWL_STYLE) & ES_READONLY) != 0; }

void TEdit::SetReadOnly(const bool& value) { SendMessageW(vcl::HandleOf(*this), EM_SETREADONLY, value, 0); }

// --- TButton ---------------------------------------------------------------------

// Its form's window runs OnClick on BN_CLICKED: the mouse, Space, and Return while it
// has the focus.
TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner, vcl::MakeChildWindow(*this, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)) {}

String TButton::GetCaption() const { return vcl::TextOf(vcl::HandleOf(*this)); }

void TButton::SetCaption(const String& value) { vcl::SetText(vcl::HandleOf(*this), value); }
