// Whether the desktop application that Qt is about to make would look for a display
// server that nobody named. Qt aborts then, with advice about reinstalling; the
// application says what is missing instead.
#pragma once

#include <string_view>

namespace vcl::qt {

// Qt's platform is the one a "-platform <name>" argument names, else QT_QPA_PLATFORM,
// else its default (X11, or Wayland in a Wayland session); "a;b" tries each in turn,
// and options follow a name after ":". X11 (xcb) and Wayland open the display server
// that DISPLAY or WAYLAND_DISPLAY names; the others (offscreen, eglfs, vnc...) need
// none. True when every platform that Qt would try needs one and neither variable is
// set (an empty value counts as unset).
bool DisplayServerMissing(int argc, char** argv);

// The same from the values themselves; empty: not given.
bool DisplayServerMissing(std::string_view platform, std::string_view display, std::string_view waylandDisplay);

}  // namespace vcl::qt
