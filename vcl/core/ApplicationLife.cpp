// The application's life on the desktop, through the backend: Initialize starts it,
// Run handles its events, and the teardown ends it once the program is done.
#include "Backend.h"
#include "FormState.h"
#include "HandOver.h"

#include <vcl/Forms.h>
#include <vcl/Published.h>

#include <utility>

namespace {

// The session ended before the main form showed: Run has nothing to show it for.
// Window's thread.
bool sessionEnded = false;

}  // namespace

void TApplication::Initialize() {
    if (FInitialized) return;
    vcl::StartDesktop(Title);
    vcl::THandOver::Instance().Attach(vcl::MakeHandOverWaker());
    vcl::TakeOverBoxes(true);
    if (!FTearDownRegistered) {
        FTearDownRegistered = true;
        vcl::AtProgramEnd([] {
            Application->FTearDownRegistered = false;
            Application->TearDown();
        });
    }
    // Last: what failed before is tried again by the next call.
    FInitialized = true;
}

void TApplication::TearDown() {
    if (!FInitialized) return;
    // The forms first, while the desktop they live on still exists.
    DestroyComponents();
    FMainForm = nullptr;
    vcl::THandOver::Instance().Detach();
    vcl::TakeOverBoxes(false);
    vcl::EndDesktop();
    FInitialized = false;
}

void TApplication::Run() {
    Initialize();
    if (std::exchange(sessionEnded, false) || !FMainForm) return;
    FMainForm->Show();
    vcl::RunEventLoop();
    sessionEnded = false;  // a later Run starts afresh
}

void vcl::FormClosed(TForm& form) {
    if (Application->MainForm() == &form) EndEventLoop();
}

void vcl::SessionEnding() {
    if (TForm* main = Application->MainForm(); main && main->Visible()) {
        main->Close();
        return;
    }
    sessionEnded = true;
    EndEventLoop();
}

const TForm* vcl::ShowingMainForm() {
    const TForm* main = Application->MainForm();
    return main && main->Visible() ? main : nullptr;
}

void TApplication::FormCreated(TForm* form) {
    for (const auto& [field, component] : vcl::TFormState::Of(*form).Bindings)
        if (field->Read(form) != component)
            throw Exception("the field " + String(field->Name) + " of " + form->FState->Published->ClassName() +
                            " is not bound: its TBindPublished must be the class's last member");
    if (!FMainForm) FMainForm = form;
}
