// mmtimer-soak: the program's own window on the offscreen platform, ticking for a given
// time as a user would have it tick: its Delay field set, "Enable" clicked. It reports
// the counter against the ticks the service delivered, the window thread's CPU and the
// resident memory, at the start, every so often, and at the end: for hours, a check
// that nothing is lost or leaks; for seconds, the benchmark's window section.
//
// Usage: mmtimer-soak [--seconds S] [--delay MS] [--every S]
// Exit code 0 when the counter equals the ticks delivered, 1 when not, 2 for bad usage.
#include <CommandLine.h>
#include <Unit1.h>
#include <platform/MessageBoxPresenter.h>
#include <platform/ProgramArguments.h>
#include <platform/ShutdownSteps.h>
#include <platform/TimerServiceState.h>

#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

struct Settings {
    double seconds = 10;
    unsigned delay = 1;
    double every = 60;
};

std::vector<command_line::Option> table(Settings& settings) {
    using command_line::number;
    // Above 0, and within what QTimer's milliseconds (an int) hold.
    constexpr double kLeast = std::numeric_limits<double>::min();
    constexpr double kMost = std::numeric_limits<int>::max() / 1000.0;
    return {
        {"--seconds", "S", "how long the window ticks (default 10)", number(settings.seconds, kLeast, kMost)},
        {"--delay", "MS", "its Delay field (default 1)",
         number(settings.delay, 1u, std::numeric_limits<unsigned>::max())},
        {"--every", "S", "how often to report on the way (default 60)", number(settings.every, kLeast, kMost)},
    };
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double threadCpuSeconds() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    const std::vector<command_line::Option> options = table(settings);
    if (const std::string error = command_line::parse(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "mmtimer-soak: %s\n%s", error.c_str(),
                     command_line::usage("mmtimer-soak", options).c_str());
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepProgramArguments(argc, argv);
    Application->Initialize();
    platform::setMessageBoxPresenter(nullptr);  // a box must not wait for a click here
    Application->CreateForm(&Form1);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::uint64_t deliveredAtStart = platform::timerTicksDelivered();
    const double cpuAtStart = threadCpuSeconds();
    const long rssAtStart = residentKilobytes();
    const auto report = [&](const char* when) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = threadCpuSeconds() - cpuAtStart;
        std::printf("%-5s %9.1f s  ticks delivered %10llu  counter %10s  window thread CPU %5.2f %%"
                    "  resident %ld kB\n",
                    when, elapsed,
                    static_cast<unsigned long long>(platform::timerTicksDelivered() - deliveredAtStart),
                    static_cast<String>(Form1->EditCounter->Text).c_str(),
                    elapsed > 0 ? 100 * cpu / elapsed : 0.0, residentKilobytes());
        std::fflush(stdout);
    };
    std::printf("window at delay %u ms for %.1f s, offscreen; resident %ld kB at the start\n",
                settings.delay, settings.seconds, rssAtStart);

    Form1->EditInterval->Text = std::to_string(settings.delay);
    Form1->Button1->Click();

    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] { report("..."); });
    progress.start(static_cast<int>(settings.every * 1000));
    QTimer::singleShot(static_cast<int>(settings.seconds * 1000), Qt::PreciseTimer, [&] {
        Form1->Button2->Click();
        Form1->Close();
    });
    Application->Run();

    // Increments of the last ticks may still wait for the window's thread.
    CheckSynchronize();
    report("end");
    const std::uint64_t delivered = platform::timerTicksDelivered() - deliveredAtStart;
    const bool equal = StrToIntDef(Form1->EditCounter->Text, -1) == static_cast<int>(delivered);
    std::printf("counter %s ticks delivered\n", equal ? "equals" : "DIFFERS FROM");

    platform::runShutdownSteps();
    return equal ? 0 : 1;
}
