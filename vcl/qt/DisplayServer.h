// The display server that Qt's desktop application opens: whether one was named at
// all, and the application made on it, or the reason why it cannot be. Qt aborts in
// either case, with advice about reinstalling; the application says what is wrong
// instead.
#pragma once

#include <vcl/System.h>

#include <string_view>

namespace vcl::qt {

// Qt's platform is the one a "-platform <name>" argument names, else QT_QPA_PLATFORM,
// else its default (X11, or Wayland in a Wayland session); "a;b" tries each in turn,
// and options follow a name after ":". X11 (xcb) and Wayland open the display server
// that DISPLAY or WAYLAND_DISPLAY names, X11 also one that a "-display <name>" argument
// names; the others (offscreen, eglfs, vnc...) need none. True when every platform
// that Qt would try needs one and none is named (an empty value counts as unset); a
// platform given with options is Qt's to judge.
bool DisplayServerMissing(int argc, char** argv);

// The same from the values themselves; empty: not given.
bool DisplayServerMissing(std::string_view platform, std::string_view display, std::string_view waylandDisplay);

// Makes the desktop application, a QApplication, from the arguments (Qt takes its own
// out of them). Where Qt's platform cannot start (a display server that does not
// answer, a platform that does not exist or fails), it says why in one line on
// standard error, naming the program by its title, and ends the program with exit
// code 1. What Qt says while it starts reaches Qt's message handler once it has.
void MakeDesktopApplication(int& argc, char** argv, const String& title);

}  // namespace vcl::qt
