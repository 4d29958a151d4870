// Running part of a test in a child process made by fork(), for what only a fresh
// process shows. The child has one thread, a copy of the caller's: it runs the body and
// ends with _exit, never exit(), so that no copy of the parent's statics or handlers
// runs in it; a child still running after its deadline dies of SIGALRM, so none hangs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace test {

inline constexpr unsigned kChildDeadlineSeconds = 40;

struct ChildEnd {
    int status = 0;       // as waitpid gives it
    std::string failure;  // what the body returned, empty when it returned nullptr

    bool passed() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    std::string describe() const {
        if (WIFSIGNALED(status)) {
            return std::string("child killed by signal ") + std::to_string(WTERMSIG(status)) +
                   (WTERMSIG(status) == SIGALRM ? " (its deadline passed: it hung)" : "");
        }
        return "child exited with " + std::to_string(WEXITSTATUS(status)) +
               (failure.empty() ? "" : ": " + failure);
    }
};

// Runs body() in a child. body returns nullptr when all went well, or a static text
// that says what did not.
template <class Body>
ChildEnd runInChild(Body body) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return {-1, "pipe2 failed"};
    const pid_t pid = fork();
    if (pid < 0) {
        close(channel[0]);
        close(channel[1]);
        return {-1, "fork failed"};
    }
    if (pid == 0) {
        close(channel[0]);
        alarm(kChildDeadlineSeconds);
        const char* const failure = body();
        if (failure != nullptr) {
            [[maybe_unused]] const ssize_t written = write(channel[1], failure, std::strlen(failure));
        }
        _exit(failure == nullptr ? 0 : 1);
    }
    close(channel[1]);
    ChildEnd end;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) end.failure.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR) break;
    }
    close(channel[0]);
    while (waitpid(pid, &end.status, 0) < 0 && errno == EINTR) {
    }
    return end;
}

}  // namespace test
