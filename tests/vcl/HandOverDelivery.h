// How the hand-over's tests (HandOverTest.cpp) have its calls delivered to their
// thread, which plays the window's. Each executable links one of two: a waker of the
// tests' own that needs no desktop (TestWaker.cpp), or the backend's waker and event
// loop, as the GUI tests set them up (BackendDelivery.cpp).
#pragma once

#include <string>
#include <vector>

namespace test {

// From the start on, the hand-over delivers to this thread, and MessageBoxA's boxes
// are recorded and return at once; at the stop that ends.
void startDelivery();
void stopDelivery();

// Handles what has been posted to this thread so far, as its event loop would.
void handlePosted();

// From now on the next `count` wake-ups, or frame timers, are refused, as the system
// may refuse them; false where this delivery's never are (Qt's). The stop refuses no more.
bool refuseWakeUps(int count);
bool refuseFrameTimers(int count);
// How many of those refusals have not been made yet.
int refusalsLeft();

// The texts of the boxes shown since the last take, oldest first.
std::vector<std::string> takeBoxTexts();

}  // namespace test
