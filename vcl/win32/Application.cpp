// The application's life on Win32: the controls are the themed ones of Common
// Controls 6, boxes are owned by the window, the event loop is the message loop (whose
// failure ends Run with an Exception, which WinMain shows), and the teardown is an
// atexit handler: it runs once WinMain has returned, before the destruction of the
// statics made before the first Initialize registered it, not of those made later.
// The process's awareness of the screen's density is the program's manifest's
// (Program.manifest), which every program of the library carries: a call here would
// come too late for per-monitor awareness and would override the manifest.
#include "Application.h"

#include "Backend.h"
#include "Boxes.h"
#include "ControlWidget.h"
#include "SystemCalls.h"

#include <vcl/Forms.h>
#include <vcl/SysUtils.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

namespace vcl {

void StartDesktop(const String&) {
    // Loads Common Controls 6, which the manifest names, and registers its themed
    // buttons, edits and statics for the forms' controls.
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES;
    if (!InitCommonControlsEx(&classes))
        throw Exception("cannot load the common controls: error " + IntToStr(static_cast<int>(GetLastError())));
}

void EndDesktop() {}

void TakeOverBoxes(bool take) { win32::OwnBoxes(take); }

void AtProgramEnd(void (*tearDown)()) { std::atexit(tearDown); }

void RunEventLoop() {
    // EndEventLoop posts WM_QUIT, which ends the loop. A loop that cannot get
    // its next message cannot go on either, but that is a failure, not the user's end.
    MSG message;
    for (;;) {
        const BOOL got = win32::SystemCalls.NextMessage.load()(&message, nullptr, 0, 0);
        if (got == 0) return;
        if (got == -1)
            throw Exception("the message loop cannot get the next message: error " +
                            IntToStr(static_cast<int>(GetLastError())));
        win32::DispatchThreadMessage(message);
    }
}

void EndEventLoop() { PostQuitMessage(0); }

}  // namespace vcl

namespace vcl::win32 {

void DispatchThreadMessage(MSG& message) {
    if (message.hwnd) {
        const HWND top = GetAncestor(message.hwnd, GA_ROOT);
        if (dynamic_cast<TForm*>(ControlOf(top)) && IsDialogMessageW(top, &message)) return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return;
        DispatchThreadMessage(message);
    }
}

}  // namespace vcl::win32
