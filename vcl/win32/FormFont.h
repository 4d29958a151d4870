// The font that a form's window shows in, on Win32.
#pragma once

#include <vcl/Forms.h>

#include <windows.h>

#include <string>

namespace vcl::win32 {

// The design's font at the window's density: its face where the system has it or names
// a substitute for it and the face draws the size (a face of bitmaps has the sizes it
// has), else the desktop's face for messages; its height scaled from the form's
// PixelsPerInch (the desktop's size for Height 0), its style; its size the one at which
// every caption shows whole (CaptionFit.h), measured where the controls are placed
// now. The caller owns the font.
HFONT FormFont(const TForm& form, HWND window, int dpi);

// One line of text in the font: its width, and the font's height.
SIZE LineExtent(HDC dc, HFONT font, const std::wstring& text);

}  // namespace vcl::win32
