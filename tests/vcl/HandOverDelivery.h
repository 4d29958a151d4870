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

// The texts of the boxes shown since the last take, oldest first.
std::vector<std::string> takeBoxTexts();

}  // namespace test
