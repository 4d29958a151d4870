// The application object on Win32. Initialize makes the process aware of the screen's
// density (so that LOGPIXELSY is the screen's own and forms scale themselves), starts
// the hand-over and has boxes owned by the window; Run is the message loop; the
// teardown runs at exit, once WinMain has returned, before static destruction.
#include "Application.h"

#include "Backend.h"
#include "Handle.h"
#include "HandOver.h"
#include "OwnedBoxes.h"

#include <vcl/Forms.h>

#include <cstdlib>
#include <string>

void TApplication::Initialize() {
    if (FInitialized) return;
    FInitialized = true;
    SetProcessDPIAware();
    vcl::THandOver::Instance().Attach(vcl::MakeHandOverWaker());
    vcl::OwnBoxes(true);
    if (!FTearDownRegistered) {
        FTearDownRegistered = true;
        std::atexit([] { Application->TearDown(); });
    }
}

void TApplication::TearDown() {
    if (!FInitialized) return;
    DestroyComponents();
    FMainForm = nullptr;
    vcl::THandOver::Instance().Detach();
    vcl::OwnBoxes(false);
    FInitialized = false;
}

void TApplication::Run() {
    EnsureInitialized();
    if (!FMainForm) return;
    FMainForm->Show();
    // Closing the main form posts WM_QUIT.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) vcl::DispatchThreadMessage(message);
}

namespace vcl {

void EnsureApplication() { Application->Initialize(); }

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

String ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
}

}  // namespace vcl
