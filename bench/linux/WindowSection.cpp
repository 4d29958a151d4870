// The window section: the program's window in a process of its own (Linux, with Qt).
#include "Sections.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

namespace {

// Runs a program with its arguments (no shell between) and copies what it prints;
// returns its exit status, or -1 when it could not run.
int runCopyingOutput(const std::vector<std::string>& arguments, std::ostream& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        out.write(buffer, got);
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The program's window, ticking offscreen for as long as the schedule lasts. It runs in a
// process of its own, mmtimer-soak beside this program: a process holds one Qt
// application, and the window thread's CPU is then the window's alone.
void runWindow(const Schedule& schedule, std::ostream& out) {
    const double seconds = std::max(0.3, static_cast<double>(schedule.ticks) * schedule.delayMs / 1000);
    const std::filesystem::path soak =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "mmtimer-soak";
    out << "## Window\n\nThe program's window on the offscreen platform, its Delay field at "
        << schedule.delayMs << " ms, \"Enable\" clicked (" << soak.filename().string() << "):\n\n```\n";
    out.flush();
    const int status = runCopyingOutput({soak.string(), "--seconds", std::to_string(seconds), "--delay",
                                         std::to_string(schedule.delayMs), "--every",
                                         std::to_string(2 * seconds)},
                                        out);
    out << "```\n";
    if (status != 0) out << "\n" << soak.string() << " failed (status " << status << ")\n";
    out << '\n';
}

}  // namespace bench
