/*
 * Links controls to their parents and passes changes on to the form they sit on. SetParent keeps
 * FParent and the parent's FControls in step, and the destructors go through it too. A change
 * climbs the parent chain to the form's TFormState, which acts only once the form is loaded.
 */
#include "Backend.h"
#include "FormState.h"
#include "Widgets.h"

#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <algorithm>

void vcl::TControlWidgetDeleter::operator()(TControlWidget* widget) const { DestroyWidget(widget); }

vcl::TControlWidgetPtr vcl::NewFormWindow(TForm& form, const String& className) {
    Application->Initialize();
    return MakeFormWindow(form, className);
}

vcl::TControlWidgetPtr vcl::NewControlWidget(TControl& control, TControlKind kind) {
    Application->Initialize();
    return MakeControlWidget(control, kind);
}

TControl::TControl(TComponent* AOwner, vcl::TControlWidgetPtr widget)
    : TComponent(AOwner), FWidget(std::move(widget)) {}

TControl::~TControl() {
    // FWidget is destroyed after this body, so ParentChanged still has a widget to take off its
    // parent.
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (FParent) std::erase(FParent->FControls, this);
    FParent = AParent;
    if (FParent) FParent->FControls.push_back(this);
    vcl::ParentChanged(*this);
    if (FParent) Changed();
}

TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control->FParent) control = control->FParent;
    // The top of the chain may be a control on no parent, which gives nullptr.
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetBound(int& bound, int value) {
    bound = value;
    // A form's own bounds only place its window; a control's have the form realised again.
    if (auto* form = dynamic_cast<TForm*>(this))
        vcl::TFormState::BoundsChanged(*form);
    else
        Changed();
}

void TControl::Changed() {
    if (TForm* form = ParentForm()) vcl::TFormState::Changed(*form);
}

TWinControl::TWinControl(TComponent* AOwner, vcl::TControlWidgetPtr widget)
    : TControl(AOwner, std::move(widget)) {}

TWinControl::~TWinControl() {
    // Controls that outlive their parent are left on none, labels that named this
    // control name none.
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
    for (TLabel* label : FLabels) label->FFocusControl = nullptr;
}
