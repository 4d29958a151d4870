// The standard controls, the same on every desktop: each keeps what it is told and
// has its backend show it.
#include "Backend.h"
#include "Dispatch.h"
#include "Widgets.h"

#include <vcl/StdCtrls.h>

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, vcl::NewControlWidget(*this, vcl::TControlKind::Label)) {
    vcl::AlignLabel(*this, FAlignment, FLayout);
}

String TLabel::GetCaption() const { return vcl::ControlText(*this); }

void TLabel::SetCaption(const String& value) {
    vcl::SetControlText(*this, value);
    Changed();  // an auto-sized label takes the caption's size
}

void TLabel::SetAlignment(const TAlignment& value) {
    FAlignment = value;
    vcl::AlignLabel(*this, FAlignment, FLayout);
}

void TLabel::SetAutoSize(const bool& value) {
    FAutoSize = value;
    Changed();
}

void TLabel::SetLayout(const TTextLayout& value) {
    FLayout = value;
    vcl::AlignLabel(*this, FAlignment, FLayout);
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, vcl::NewControlWidget(*this, vcl::TControlKind::Edit)) {}

String TEdit::GetText() const { return vcl::ControlText(*this); }

void TEdit::SetText(const String& value) { vcl::SetControlText(*this, value); }

void TEdit::SetReadOnly(const bool& value) {
    FReadOnly = value;
    vcl::SetEditReadOnly(*this, FReadOnly);
}

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner, vcl::NewControlWidget(*this, vcl::TControlKind::Button)) {}

void TButton::Click() {
    vcl::Dispatch([this] {
        if (OnClick) OnClick(this);
    });
}

void vcl::ButtonClicked(TButton& button) { button.Click(); }

String TButton::GetCaption() const { return vcl::ControlText(*this); }

void TButton::SetCaption(const String& value) { vcl::SetControlText(*this, value); }
