// The application object on Qt: the desktop application is a QApplication made from
// the arguments that our main() kept, and the teardown is one of main()'s shutdown
// steps, run after WinMain returns and before static destruction.
#include "Backend.h"
#include "DisplayServer.h"
#include "HandOver.h"
#include "ModalBox.h"

#include <vcl/Forms.h>

#include <platform/MessageBoxPresenter.h>
#include <platform/ProgramArguments.h>
#include <platform/ShutdownSteps.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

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
        // Qt would abort with advice about reinstalling: say what is missing instead. The
        // one case in which the program cannot start at all.
        if (vcl::DisplayServerMissing(arguments.argc, arguments.argv)) {
            const String title = Title;
            std::fprintf(stderr, "%s needs a desktop: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", title.c_str());
            std::exit(EXIT_FAILURE);
        }
        new QApplication(arguments.argc, arguments.argv);
        FOwnsDesktopApplication = true;
    }
    // The main form's closing ends Run, not the closing of whatever window was last.
    QApplication::setQuitOnLastWindowClosed(false);
    vcl::THandOver::Instance().Attach(vcl::MakeHandOverWaker());
    platform::setMessageBoxPresenter(&vcl::ShowModalBox);
    if (!FTearDownRegistered) {
        FTearDownRegistered = true;
        platform::atShutdown([this] {
            FTearDownRegistered = false;
            TearDown();
        });
    }
    FInitialized = true;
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

String vcl::ProgramPath() {
    const platform::ProgramArguments& arguments = platform::programArguments();
    if (arguments.argc > 0 && arguments.argv && arguments.argv[0]) return arguments.argv[0];
    return {};
}
