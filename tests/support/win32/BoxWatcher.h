// The real MessageBoxA's boxes of this process, seen and dismissed from a thread of
// the tests, so that a test that provokes a box records it and never hangs on it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace test {

struct Box {
    std::string text;
    std::string caption;
    bool errorIcon = false;
    HWND owner = nullptr;
};

// Starts watching, once for the process: from then on every box that shows is
// recorded and dismissed with OK.
void watchBoxes();

// The boxes recorded since the last take, oldest first.
std::vector<Box> takeBoxes();

}  // namespace test
