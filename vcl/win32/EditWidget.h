// An edit's text on Win32, kept by the library beside the EDIT's own.
//
// Under Wine each write of an EDIT's text is several round trips to the wine server
// (the text, the repaint, the notifications), and a timer ticking every millisecond
// writes the counter a thousand times a second, in the hand-over's batches of one a
// frame. So while a batch runs, writes wait in the library's copy, and the end of the
// batch writes each edit's last text once; reads in between return the copy, which is
// what was last written. Outside a batch every write goes straight to the EDIT.
//
// The copy never hides the EDIT's own text from anyone: the edit's window procedure
// is wrapped, so that a waiting text is written before the EDIT handles any message
// (a paint, a keystroke, another program's WM_GETTEXT), and after any message the copy
// counts as stale, to be read back from the EDIT on the next read. Whatever changes
// the text (the user's typing, a paste, another program's WM_SETTEXT) is a message to
// the EDIT, so a read after it returns what the EDIT holds, and a stale copy never
// overwrites it.
//
// Window's thread only.
#pragma once

#include "ControlWidget.h"

namespace vcl::win32 {

// The widget of a new edit: an EDIT child window with the style given.
TControlWidgetPtr MakeEditWindow(TControl& control, DWORD style, DWORD extendedStyle);

// The text of an edit made by MakeEditWindow, and writing it.
String EditText(const TControl& edit);
void SetEditText(TControl& edit, const String& text);

// Whether the control's widget is one that MakeEditWindow made.
bool IsEditWindow(const TControl& control);

// From Hold to its Release, writes to edits wait in the library's copy; Release (and
// every one, nested or not) writes what waits. Holds nest.
void HoldEditTexts();
void ReleaseEditTexts();

}  // namespace vcl::win32
