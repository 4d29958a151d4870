// MessageBoxA's boxes as modal Qt windows.
#pragma once

#include <windows.h>

namespace vcl {

// A modal box with no owner: the caption, the text as plain text, one OK button,
// and an error icon for MB_ICONERROR (none otherwise). Returns IDOK once dismissed.
// Off the window's thread, where no window may be made, the box goes to standard
// error instead.
int ShowModalBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace vcl
