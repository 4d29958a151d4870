// The application's life on Win32: the process is made aware of the screen's density
// (so that LOGPIXELSY is the screen's own and forms scale themselves), boxes are owned
// by the window, the event loop is the message loop, and the teardown is an atexit
// handler: it runs once WinMain has returned, before the destruction of the statics
// made before the first Initialize registered it, not of those made later.
#include "Application.h"

#include "Backend.h"
#include "Handle.h"
#include "OwnedBoxes.h"

#include <vcl/Forms.h>

#include <cstdlib>

namespace vcl {

void StartDesktop() { SetProcessDPIAware(); }

void EndDesktop() {}

void TakeOverBoxes(bool take) { OwnBoxes(take); }

void AtProgramEnd(void (*tearDown)()) { std::atexit(tearDown); }

void RunEventLoop() {
    // Closing the main form posts WM_QUIT.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchThreadMessage(message);
}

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

}  // namespace vcl
