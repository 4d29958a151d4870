// The window section: the program's window, ticking offscreen for as long as the schedule
// lasts. It runs in a process of its own, mmtimer-soak beside this program: a process
// holds one Qt application, and the window thread's CPU is then the window's alone.
#include "Sections.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

namespace {

// Runs a program with its arguments, on our standard output and error, and waits for it;
// its exit status, or -1 when it could not run.
int runProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void runWindow(const Schedule& schedule) {
    const double seconds = std::max(0.3, static_cast<double>(schedule.ticks) * schedule.delayMs / 1000);
    std::error_code error;
    const std::string soak =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string() + "/mmtimer-soak";
    std::cout << "## Window\n\nThe program's window on the offscreen platform, its Delay field at "
              << schedule.delayMs << " ms, \"Enable\" clicked (mmtimer-soak):\n\n```\n";
    // The soak's report goes to our standard output, after what is there already.
    std::cout.flush();
    const int status = runProgram({soak, "--seconds", std::to_string(seconds), "--delay",
                                   std::to_string(schedule.delayMs), "--every", std::to_string(2 * seconds)});
    std::cout << "```\n";
    if (status != 0) std::cout << "\n" << soak << " failed (status " << status << ")\n";
    std::cout << '\n';
}

}  // namespace bench
