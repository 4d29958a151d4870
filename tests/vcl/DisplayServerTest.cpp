// Whether the application would start Qt on a display server that nobody named.
#include "DisplayServer.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* platform;  // "-platform" or QT_QPA_PLATFORM; "": Qt's default
    const char* display;
    const char* waylandDisplay;
    bool missing;
};

TEST(DisplayServerTest, IsMissingWhenEveryPlatformQtWouldTryNeedsOneAndNoneIsNamed) {
    const Case cases[] = {
        {"", "", "", true},
        {"xcb", "", "", true},
        {"wayland-egl", "", "", true},
        {"wayland;xcb", "", "", true},
        {"", ":0", "", false},
        {"", "", "wayland-0", false},
        {"xcb", ":7", "", false},
        {"offscreen", "", "", false},
        {"offscreen:configfile=dense.json", "", "", false},
        {"wayland;offscreen", "", "", false},
        {"eglfs", "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::qt::DisplayServerMissing(c.platform, c.display, c.waylandDisplay), c.missing)
            << "platform '" << c.platform << "', DISPLAY '" << c.display << "', WAYLAND_DISPLAY '"
            << c.waylandDisplay << "'";
}

}  // namespace
