#include "ApplicationText.h"
#include "ControlWidget.h"
#include "FormState.h"
#include "HandOver.h"
#include "MessageBoxPresenter.h"

#include <vcl/Forms.h>
#include <vcl/Published.h>

#include <platform/MessageBoxPresenter.h>
#include <platform/ProgramArguments.h>
#include <platform/ShutdownSteps.h>
#include <windows.h>

#include <QApplication>

// Never destroyed: teardown is a shutdown step, run before static destruction, so
// that no form outlives the desktop application it was made with.
TApplication* const Application = new TApplication;

void vcl::ensureDesktopApplication() { Application->Initialize(); }

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() { TearDown(); }

void TApplication::Initialize() {
    if (FInitialized) return;
    if (!QCoreApplication::instance()) {
        platform::ProgramArguments& arguments = platform::programArguments();
        if (arguments.argc < 1 || !arguments.argv) {
            // Not started by our main(): a name for Qt all the same.
            static char name[] = "mmtimer";
            static char* argv[] = {name, nullptr};
            arguments = {1, argv};
        }
        new QApplication(arguments.argc, arguments.argv);
        FOwnsDesktopApplication = true;
    }
    // The main form's closing ends Run, not the closing of whatever window was last.
    QApplication::setQuitOnLastWindowClosed(false);
    vcl::THandOver::Instance().Attach();
    platform::setMessageBoxPresenter(&vcl::PresentMessageBox);
    if (!FTearDownRegistered) {
        FTearDownRegistered = true;
        platform::atShutdown([this] {
            FTearDownRegistered = false;
            TearDown();
        });
    }
    FInitialized = true;
}

void TApplication::EnsureInitialized() { Initialize(); }

void TApplication::FormCreated(TForm* form) {
    for (const auto& [field, component] : vcl::TFormState::Of(*form).Bindings)
        if (field->Read(form) != component)
            throw Exception("the field " + String(field->Name) + " of " + form->FState->Published->ClassName() +
                            " is not bound: its TBindPublished must be the class's last member");
    if (!FMainForm) FMainForm = form;
}

void TApplication::TearDown() {
    if (!FInitialized) return;
    // The forms first, while the desktop application they live in still exists.
    DestroyComponents();
    FMainForm = nullptr;
    vcl::THandOver::Instance().Detach();
    platform::setMessageBoxPresenter(nullptr);
    if (FOwnsDesktopApplication) delete QCoreApplication::instance();
    FOwnsDesktopApplication = false;
    FInitialized = false;
}

void TApplication::Run() {
    EnsureInitialized();
    if (!FMainForm) return;
    FMainForm->Show();
    QApplication::exec();
}

void TApplication::ShowException(Exception* E) {
    const String text = vcl::ExceptionBoxText(E ? E->Message : String());
    const String title = Title;
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

String TApplication::GetTitle() const {
    if (FTitleSet) return FTitle;
    const platform::ProgramArguments& arguments = platform::programArguments();
    if (arguments.argc > 0 && arguments.argv && arguments.argv[0])
        return vcl::TitleFromProgramPath(arguments.argv[0]);
    return {};
}
