// Counts what other threads allocate: an executable that links CountedAllocation.cpp has
// every form of operator new and delete replaced (on malloc and free, so that a sanitizer
// still sees matching pairs). Between startCountingOtherThreads() and
// stopCountingOtherThreads(), each allocation made on a thread other than the caller's
// is counted; the caller's own are not, as the caller sets and kills the events and
// waits for their ticks.
#pragma once

#include <cstdint>

void startCountingOtherThreads();

// How many allocations the other threads made since the start.
std::uint64_t stopCountingOtherThreads();
