// Makes one call slow on purpose: an executable that links SlowAllocation.cpp has
// operator new and delete replaced (on malloc and free, so that a sanitizer still sees
// matching pairs), and the first allocation on a thread after slowNextAllocation()
// waits for the given time.
#pragma once

#include <chrono>

void slowNextAllocation(std::chrono::milliseconds wait);
