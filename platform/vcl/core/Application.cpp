// The application object, the same on every desktop; what its life does there (the
// desktop application, the boxes, the event loop) is the backend's.
#include "ApplicationText.h"
#include "Backend.h"
#include "FormState.h"
#include "HandOver.h"

#include <vcl/Forms.h>
#include <vcl/Published.h>

#include <windows.h>

// Never destroyed: the backend tears it down before static destruction, so that no
// form outlives the desktop it was made on.
TApplication* const Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::Initialize() {
    if (FInitialized) return;
    vcl::StartDesktop();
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
    if (!FMainForm) return;
    FMainForm->Show();
    vcl::RunEventLoop();
}

void TApplication::FormCreated(TForm* form) {
    for (const auto& [field, component] : vcl::TFormState::Of(*form).Bindings)
        if (field->Read(form) != component)
            throw Exception("the field " + String(field->Name) + " of " + form->FState->Published->ClassName() +
                            " is not bound: its TBindPublished must be the class's last member");
    if (!FMainForm) FMainForm = form;
}

void TApplication::ShowException(Exception* E) {
    const String text = vcl::ExceptionBoxText(E ? E->Message : String());
    const String title = Title;
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

String TApplication::GetTitle() const {
    if (FTitleSet) return FTitle;
    return vcl::TitleFromProgramPath(vcl::ProgramPath());
}
