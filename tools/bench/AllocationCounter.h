// Counts the heap allocations that one thread makes while it asks for counting, so that
// the benchmark can tell what a timer's ticking path allocates and nothing else.
//
// The benchmark binary replaces the global operator new and delete, and also malloc and
// its kin unless a sanitizer is built in (a sanitizer owns malloc itself; then only
// operator new is seen).
#pragma once

#include <cstdint>

namespace bench::allocations {

// Starts counting the calling thread's allocations from zero.
void startCountingHere() noexcept;

// Stops counting on the calling thread and returns how many allocations it made since
// startCountingHere().
std::uint64_t stopCountingHere() noexcept;

// Whether malloc, calloc and realloc are counted, or operator new only.
bool countsMalloc() noexcept;

// Whether the counter sees an allocation made on purpose (and so can be believed when
// it sees none).
bool selfCheck() noexcept;

}  // namespace bench::allocations
