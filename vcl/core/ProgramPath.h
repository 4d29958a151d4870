// The program file's path, which the application's default title is made from.
#pragma once

#include <vcl/System.h>

namespace vcl {

// The path the program was started from; empty when unknown. It is the platform's to
// know, not a toolkit's: Windows tells where the program was loaded from, and on
// Linux our main() kept the arguments it was started with.
String ProgramPath();

}  // namespace vcl
