#include "DisplayServer.h"

#include <cstdlib>

namespace vcl::qt {
namespace {

bool OpensDisplayServer(std::string_view platform) {
    platform = platform.substr(0, platform.find(':'));
    return platform == "xcb" || platform.starts_with("wayland");
}

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

bool DisplayServerMissing(std::string_view platform, std::string_view display, std::string_view waylandDisplay) {
    if (!display.empty() || !waylandDisplay.empty()) return false;
    while (!platform.empty()) {
        const std::size_t end = platform.find(';');
        const std::string_view name = platform.substr(0, end);
        if (!name.empty() && !OpensDisplayServer(name)) return false;
        platform = end == std::string_view::npos ? std::string_view() : platform.substr(end + 1);
    }
    return true;  // Qt's default platform is X11 or Wayland
}

bool DisplayServerMissing(int argc, char** argv) {
    std::string_view platform = Environment("QT_QPA_PLATFORM");
    for (int i = 1; argv && i + 1 < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if ((argument == "-platform" || argument == "--platform") && argv[i + 1]) platform = argv[++i];
    }
    return DisplayServerMissing(platform, Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"));
}

}  // namespace vcl::qt
