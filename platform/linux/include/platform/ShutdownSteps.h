// Work that must run after WinMain returns and before static destruction, such as
// tearing down an application object and the windows it owns. Upper layers register
// it here so that main(), which sits below them, needs to know none of them.
#pragma once

#include <functional>

namespace platform {

// Registers a step. Steps run once, newest first.
void atShutdown(std::function<void()> step);

// Runs and forgets every registered step. main() calls it after WinMain; a test that
// plays main() may call it too.
void runShutdownSteps();

}  // namespace platform
