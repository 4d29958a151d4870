/*
 * One function-local static holds the arguments, and keepProgramArguments() overwrites it through
 * programArguments()'s reference.
 */
#include <platform/ProgramArguments.h>

namespace platform {

ProgramArguments& programArguments() {
    static ProgramArguments kept;
    return kept;
}

void keepProgramArguments(int argc, char** argv) {
    programArguments() = {argc, argv};
}

}  // namespace platform
