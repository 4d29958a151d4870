// Whether the application would start Qt on a display server that nobody named.
#include "DisplayServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// One row of the table below: three strings handed to the check as they stand, with "" for a name
// not given, and the answer expected.
struct Case {
    const char* platform;  // "-platform" or QT_QPA_PLATFORM; "": Qt's default
    const char* display;
    const char* waylandDisplay;
    bool missing;
};

TEST(DisplayServerTest, IsMissingWhenEveryPlatformQtWouldTryNeedsOneAndNoneIsNamed) {
    // In a list, one platform that needs no server is enough: "wayland;xcb" is missing one,
    // "wayland;offscreen" is not.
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
        {"xcb:display=:52", "", "", false},  // options are Qt's to judge
    };
    for (const Case& c : cases)
        EXPECT_EQ(vcl::qt::DisplayServerMissing(c.platform, c.display, c.waylandDisplay), c.missing)
            << "platform '" << c.platform << "', DISPLAY '" << c.display << "', WAYLAND_DISPLAY '"
            << c.waylandDisplay << "'";
}

// The variables unset for a test, and put back as they were.
class NoVariables {
public:
    // Keeps the name pointers themselves, so they must outlive this object, as string literals do.
    explicit NoVariables(std::vector<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // Copied before unsetenv, which may invalidate getenv's pointer; nullopt keeps an
            // unset variable apart from one set to "".
            FSaved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
    }
    // A variable that was unset before has no value here and stays unset.
    ~NoVariables() {
        for (const auto& [name, value] : FSaved)
            if (value) setenv(name, value->c_str(), 1);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> FSaved;
};

TEST(DisplayServerTest, QtsArgumentsNameTheDisplayAndThePlatform) {
    // Named, so that it lasts to the end of the test: a DISPLAY from the developer's own session
    // would turn the rows expecting true into failures.
    const NoVariables unset({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"mmtimer"}, true},
        {{"mmtimer", "-display", ":52"}, false},
        {{"mmtimer", "--display", ":52"}, false},
        {{"mmtimer", "-platform", "xcb", "-display", ":52"}, false},
        {{"mmtimer", "-platform", "xcb"}, true},
        {{"mmtimer", "-platform", "xcb:display=:52"}, false},
        {{"mmtimer", "-platform", "offscreen"}, false},
        {{"mmtimer", "-display"}, true},  // no name follows
    };
    for (const auto& [arguments, missing] : cases) {
        // Built afresh for each row as main would get it; the pointers lead into the table's
        // strings, which outlive the call.
        std::vector<char*> argv;
        std::string shown;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
            shown += " " + argument;
        }
        // Ends the array as C does but stays out of the count: for "mmtimer -display" the count is
        // 2 and argv[2] is null.
        argv.push_back(nullptr);
        EXPECT_EQ(vcl::qt::DisplayServerMissing(static_cast<int>(arguments.size()), argv.data()), missing) << shown;
    }
}

}  // namespace
