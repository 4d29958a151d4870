// The program's path on Linux: the first of the arguments that our main() kept.
#include "Backend.h"

#include <platform/ProgramArguments.h>

String vcl::ProgramPath() {
    const platform::ProgramArguments& arguments = platform::programArguments();
    if (arguments.argc > 0 && arguments.argv && arguments.argv[0]) return arguments.argv[0];
    return {};
}
