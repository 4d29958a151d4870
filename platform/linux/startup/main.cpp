// The program's start-up code: what the Windows runtime does around WinMain.
#include <platform/ProgramArguments.h>
#include <platform/ServiceStops.h>
#include <platform/ShutdownSteps.h>
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    platform::keepProgramArguments(argc, argv);

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }

    const int result = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);
    platform::runShutdownSteps();
    // Before returning, which begins static destruction: from here on no service thread
    // runs, and none starts.
    platform::stopServices();
    return result;
}
