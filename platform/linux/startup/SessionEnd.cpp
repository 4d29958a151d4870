#include <platform/SessionEnd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSessionEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

int readEnd = -1;
int writeEnd = -1;  // set before any handler is installed, read by the handlers
bool ignoredAtStart[std::size(kSessionEndSignals)] = {};
bool watched = false;

extern "C" void onSessionEnd(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe says it already.
    [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

int watchSessionEnd() {
    if (readEnd < 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
        readEnd = ends[0];
        writeEnd = ends[1];
    }
    for (std::size_t i = 0; i < std::size(kSessionEndSignals); ++i) {
        struct sigaction current {};
        sigaction(kSessionEndSignals[i], nullptr, &current);
        if (!watched) ignoredAtStart[i] = current.sa_handler == SIG_IGN;
        if (ignoredAtStart[i]) continue;
        struct sigaction watch {};
        watch.sa_handler = &onSessionEnd;
        sigemptyset(&watch.sa_mask);
        // Calls that other threads wait in go on; the next of this signal ends the process.
        watch.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);  // SA_RESETHAND is the sign bit
        sigaction(kSessionEndSignals[i], &watch, nullptr);
    }
    watched = true;
    return readEnd;
}

bool takeSessionEnd() {
    bool came = false;
    char bytes[16];
    while (readEnd >= 0 && read(readEnd, bytes, sizeof bytes) > 0) came = true;
    return came;
}

}  // namespace platform
