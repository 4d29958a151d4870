// The program's command line, kept by main() for the layers that need it (a GUI
// toolkit takes argc by reference and expects it to outlive the application).
#pragma once

namespace platform {

struct ProgramArguments {
    int argc = 0;
    char** argv = nullptr;
};

void keepProgramArguments(int argc, char** argv);

// The arguments main() kept; argc 0 and a null argv when main() is not ours (tests).
ProgramArguments& programArguments();

}  // namespace platform
