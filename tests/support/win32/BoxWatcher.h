// The real MessageBoxA's boxes of this process, seen and dismissed from a thread of
// the tests, so that a test that provokes a box records it and never hangs on it.
#pragma once

#include <Box.h>

#include <vector>

namespace test {

// Starts watching, once for the process: from then on every box that shows is
// recorded, with the window it belongs to, and dismissed with OK once it takes input,
// as a user can dismiss only a box that is not disabled by a box over it.
void watchBoxes();

// While held, boxes that show are left showing, and recorded once dismissed after the
// hold. A hold ends when released, or after a generous deadline, so that no test
// hangs on a box that it meant to release and never did.
void holdBoxes(bool hold);

// Stops watching and waits for the watcher's thread to end, so that the process ends
// with no thread of the tests' still running: under load, Wine now and then kills a
// process that ends while such a thread runs, and its test fails.
void stopWatchingBoxes();

// The boxes recorded since the last take, oldest first.
std::vector<Box> takeBoxes();

}  // namespace test
