// The application's life on Qt: the desktop application is a QApplication made from
// the arguments that our main() kept, boxes show in modal windows, the signals by which
// a session ends the program reach the window's thread through its event loop, and the
// teardown is one of main()'s shutdown steps, run after WinMain returns and before
// static destruction.
#include "Backend.h"
#include "DisplayServer.h"
#include "Boxes.h"

#include <vcl/Forms.h>

#include <platform/MessageBoxPresenter.h>
#include <platform/ProgramArguments.h>
#include <platform/SessionEnd.h>
#include <platform/ShutdownSteps.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>

namespace vcl {
namespace qt {
namespace {

// Whether StartDesktop made the desktop application, rather than finding one the
// program had made itself.
bool OwnsDesktopApplication = false;

// The session's end, as the platform's signal handlers write it, read on the window's
// thread; it goes with the application.
void WatchSessionEnd() {
    static QPointer<QSocketNotifier> watching;
    const int end = platform::watchSessionEnd();
    if (watching || end < 0) return;
    watching = new QSocketNotifier(end, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(watching, &QSocketNotifier::activated, watching, [] {
        if (platform::takeSessionEnd()) SessionEnding();
    });
}

}  // namespace
}  // namespace qt

void StartDesktop(const String& title) {
    if (!QCoreApplication::instance()) {
        platform::ProgramArguments& arguments = platform::programArguments();
        if (arguments.argc < 1 || !arguments.argv) {
            // Not started by our main(): a name for Qt all the same.
            static char name[] = "mmtimer";
            static char* argv[] = {name, nullptr};
            arguments = {1, argv};
        }
        // Qt would abort with advice about reinstalling: say what is missing instead.
        if (qt::DisplayServerMissing(arguments.argc, arguments.argv)) {
            std::fprintf(stderr, "%s needs a desktop: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", title.c_str());
            std::exit(EXIT_FAILURE);
        }
        qt::MakeDesktopApplication(arguments.argc, arguments.argv, title);
        qt::OwnsDesktopApplication = true;
    }
    qt::WatchSessionEnd();
    // The main form's closing ends Run, not the closing of whatever window was last.
    QApplication::setQuitOnLastWindowClosed(false);
}

void EndDesktop() {
    if (qt::OwnsDesktopApplication) delete QCoreApplication::instance();
    qt::OwnsDesktopApplication = false;
}

void TakeOverBoxes(bool take) { platform::setMessageBoxPresenter(take ? &qt::ShowModalBox : nullptr); }

void AtProgramEnd(void (*tearDown)()) { platform::atShutdown(tearDown); }

void RunEventLoop() { QApplication::exec(); }

void EndEventLoop() { QCoreApplication::quit(); }

}  // namespace vcl
