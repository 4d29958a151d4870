// What the desktop gives every window on Qt: the screen's density and the system's
// colours.
#pragma once

#include <vcl/Graphics.h>

#include <QColor>

namespace vcl::qt {

// The screen's density in dots per inch, as Qt reports it for the primary screen's
// logical pixels; 96 where there is no screen.
int ScreenPixelsPerInch();

// A design's colour on this desktop: the system's colours (clBtnFace and the like) from
// the application's palette, the others as they are.
QColor ColorOf(TColor color);

}  // namespace vcl::qt
