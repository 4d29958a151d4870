// An edit's widget on Win32: an EDIT child window whose window procedure is wrapped,
// so that the core hears of every message before the EDIT handles it, and knows after
// it that the EDIT's text may have changed, for the core's copy of the edit's text
// (BatchedText.h). Whatever shows or changes the text (a paint, the user's typing, a
// paste, another program's WM_GETTEXT or WM_SETTEXT) is a message to the EDIT.
#pragma once

#include "ControlWidget.h"

namespace vcl::win32 {

// The widget of a new edit: an EDIT child window with the style given.
TControlWidgetPtr MakeEditWidget(TControl& control, DWORD style, DWORD extendedStyle);

// Writes the EDIT's text, keeping the user's selection where the text still has it
// (KeptSelection.h).
void WriteEdit(HWND edit, const String& text);

}  // namespace vcl::win32
