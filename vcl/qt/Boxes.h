// MessageBoxA's boxes as modal Qt windows.
#pragma once

#include <windows.h>

namespace vcl::qt {

// A modal box: the caption, the text as plain text, one OK button, and an error icon
// for MB_ICONERROR (none otherwise). Returns IDOK once dismissed.
//
// The box belongs to the application's active window, or else to the main form while
// it shows, so that the window manager keeps the two together: minimised, restored
// and raised as one, the box above. Before any window shows it belongs to none. Like
// every Qt dialog it asks for no minimise or maximise button (openbox gives every
// dialog one all the same, and minimises it with its window). It is as wide as its
// text needs, and as its caption needs in the frame's title bar, Qt's own decoration on
// Wayland included: the caption in a bold face of half the bar's height (or the
// application's, if larger), with six bar heights beside it for the frame's icon and
// buttons. Off the window's thread, where no window may be made, the box goes to
// standard error instead.
int ShowModalBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace vcl::qt
