// Who shows MessageBoxA's boxes: by default standard error, so that code without a GUI
// (the timer, its tests) still reports; a GUI layer installs its own when it starts.
#pragma once

#include <windows.h>

namespace platform {

// Shows one box and returns the button that dismissed it (IDOK for an OK box).
using MessageBoxPresenter = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Writes "caption: text" to standard error and returns IDOK.
int presentOnStandardError(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Installs a presenter from any thread and returns the one it replaces; nullptr restores
// the default.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace platform
