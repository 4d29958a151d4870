// Work that must run after WinMain returns and before static destruction (tearing down
// an application and its windows), registered by upper layers so that main() knows none.
#pragma once

#include <functional>

namespace platform {

// Registers a step. Steps run once, newest first.
void atShutdown(std::function<void()> step);

// Runs and forgets every step: main() after WinMain, or a test that plays main().
void runShutdownSteps();

}  // namespace platform
