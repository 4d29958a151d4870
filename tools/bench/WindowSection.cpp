// The window section: the program's window in a process of its own (with Qt).
#include "Platform.h"
#include "Sections.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace bench {

// The program's window, ticking offscreen for as long as the schedule lasts. It runs in a
// process of its own, mmtimer-soak beside this program: a process holds one Qt
// application, and the window thread's CPU is then the window's alone.
void runWindow(const Schedule& schedule) {
    const double seconds = std::max(0.3, static_cast<double>(schedule.ticks) * schedule.delayMs / 1000);
    const std::string soak = programFolder() + "/mmtimer-soak";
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
