// The standard controls, the same on every desktop: each keeps what it is told and
// has its backend show it.
#include "Backend.h"
#include "BatchedText.h"
#include "Dispatch.h"
#include "Widgets.h"

#include <vcl/StdCtrls.h>

#include <algorithm>

namespace vcl {

// An edit's Text: the library's copy of what its widget holds, written to it once a
// batch (BatchedText.h).
class TEditText final : public TBatchedText {
public:
    explicit TEditText(TEdit& edit) : FEdit(edit) {}

    // The copy of the edit that the control is, if it still is an edit: the backend
    // tells of its widget from the control's construction to its destruction.
    static TEditText* Of(TControl& control) {
        auto* edit = dynamic_cast<TEdit*>(&control);
        return edit ? edit->FText.get() : nullptr;
    }

private:
    String ReadWidget() const override { return ControlText(FEdit); }
    void WriteWidget(const String& text) override { SetControlText(FEdit, text); }

    TEdit& FEdit;
};

}  // namespace vcl

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, vcl::NewControlWidget(*this, vcl::TControlKind::Label)) {
    vcl::AlignLabel(*this, FAlignment, FLayout);
}

TLabel::~TLabel() {
    if (FFocusControl) std::erase(FFocusControl->FLabels, this);
}

void TLabel::SetFocusControl(TWinControl* const& value) {
    if (value == FFocusControl) return;
    if (FFocusControl) std::erase(FFocusControl->FLabels, this);
    FFocusControl = value;
    if (FFocusControl) FFocusControl->FLabels.push_back(this);
    Changed();  // another control is named by it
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

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner, vcl::NewControlWidget(*this, vcl::TControlKind::Edit)),
      FText(std::make_unique<vcl::TEditText>(*this)) {}

TEdit::~TEdit() = default;

String TEdit::GetText() const { return FText->Read(); }

void TEdit::SetText(const String& value) { FText->Write(value); }

void vcl::EditEventComing(TControl& edit) {
    if (TEditText* text = TEditText::Of(edit)) text->EventComing();
}

void vcl::EditTextChanged(TControl& edit) {
    if (TEditText* text = TEditText::Of(edit)) text->WidgetChanged();
}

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
