#include "DisplayServer.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace vcl::qt {
namespace {

// Without options: with them, Qt may be told of a display server another way.
bool OpensNamedDisplayServer(std::string_view platform) {
    return platform == "xcb" || (platform.starts_with("wayland") && platform.find(':') == std::string_view::npos);
}

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What Qt says while it makes its application: kept, and handed on once it has made it;
// where it cannot, its first word is the reason, and the program ends.
struct TMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};

struct TStart {
    String Title;
    std::vector<TMessage> Said;
};

// Qt may say something from a thread of its own.
std::mutex startLock;
TStart* starting = nullptr;

void KeepOrFail(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::lock_guard lock(startLock);
    if (!starting) return;  // said as the start ended, on another thread
    TStart& start = *starting;
    if (type != QtFatalMsg) {
        start.Said.push_back({type, context.category ? context.category : "", message});
        return;
    }
    const QString& said = start.Said.empty() ? message : start.Said.front().Text;
    std::fprintf(stderr, "%s cannot start on this desktop: %s\n", start.Title.c_str(),
                 said.section(QLatin1Char('\n'), 0, 0).trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
    // Inside Qt's half-made application: no destructor may run now.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

bool DisplayServerMissing(std::string_view platform, std::string_view display, std::string_view waylandDisplay) {
    if (!display.empty() || !waylandDisplay.empty()) return false;
    while (!platform.empty()) {
        const std::size_t end = platform.find(';');
        const std::string_view name = platform.substr(0, end);
        if (!name.empty() && !OpensNamedDisplayServer(name)) return false;
        platform = end == std::string_view::npos ? std::string_view() : platform.substr(end + 1);
    }
    return true;  // Qt's default platform is X11 or Wayland
}

bool DisplayServerMissing(int argc, char** argv) {
    std::string_view platform = Environment("QT_QPA_PLATFORM");
    std::string_view display = Environment("DISPLAY");
    for (int i = 1; argv && i + 1 < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (!argv[i + 1]) continue;
        if (argument == "-platform" || argument == "--platform") platform = argv[++i];
        if (argument == "-display" || argument == "--display") display = argv[++i];
    }
    return DisplayServerMissing(platform, display, Environment("WAYLAND_DISPLAY"));
}

void MakeDesktopApplication(int& argc, char** argv, const String& title) {
    TStart start;
    start.Title = title;
    {
        const std::lock_guard lock(startLock);
        starting = &start;
    }
    const QtMessageHandler previous = qInstallMessageHandler(&KeepOrFail);
    new QApplication(argc, argv);
    qInstallMessageHandler(previous);
    {
        const std::lock_guard lock(startLock);
        starting = nullptr;
    }
    for (const TMessage& message : start.Said)
        qt_message_output(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.c_str()),
                          message.Text);
}

}  // namespace vcl::qt
