// The parts of a form that are the same on every desktop.
#include "Backend.h"
#include "FormLoader.h"
#include "FormState.h"
#include "Widgets.h"

#include <vcl/Forms.h>
#include <vcl/Published.h>

namespace vcl {

void TFormState::Changed(TForm& form) {
    if (Loaded(form)) RealiseForm(form);
}

void TFormState::BoundsChanged(TForm& form) {
    if (Loaded(form)) PlaceFormWindow(form);
}

}  // namespace vcl

void TForm::Show() { vcl::ShowForm(*this); }

void TForm::Close() { vcl::CloseForm(*this); }

bool TForm::Visible() const { return vcl::FormVisible(*this); }

String TForm::GetCaption() const { return vcl::ControlText(*this); }

void TForm::SetCaption(const String& value) { vcl::SetControlText(*this, value); }

void TForm::SetColor(const TColor& value) {
    FColor = value;
    Changed();
}

void TForm::SetPixelsPerInch(const int& value) {
    if (value <= 0) throw Exception("PixelsPerInch must be positive, not " + IntToStr(value));
    FPixelsPerInch = value;
    Changed();
}

void TFont::Changed() { FOwner->Changed(); }

TBindPublished::TBindPublished(TForm* form) {
    for (const auto& [field, component] : form->FState->Bindings) field->Bind(form, component);
}

TForm::TForm(TComponent* AOwner, const TPublished& Published)
    : TWinControl(AOwner, vcl::NewFormWindow(*this, Published.ClassName())),
      Font(new TFont(this)),
      FState(std::make_unique<vcl::TFormState>()) {
    FState->Published = &Published;
    try {
        vcl::LoadFormDesign(*this, Published);
    } catch (...) {
        // The destructor will not run: the controls go here, while the window exists.
        DestroyComponents();
        delete Font;
        throw;
    }
    FState->Loading = false;
    vcl::RealiseForm(*this);
    vcl::PlaceFormWindow(*this);
}

TForm::~TForm() {
    if (Application->FMainForm == this) Application->FMainForm = nullptr;
    // The controls go first, while the window they sit on still exists.
    DestroyComponents();
    delete Font;
}
