/*
 * Keeps one pending wait per thread, set by slowNextAllocation() and spent in allocate(), which
 * both forms of operator new call.
 */
#include "SlowAllocation.h"

#include <cstdlib>
#include <new>
#include <thread>

namespace {

thread_local std::chrono::milliseconds pendingWait{0};

void* allocate(std::size_t size) noexcept {
    if (pendingWait.count() > 0) {
        const auto wait = pendingWait;
        // Cleared first, so 400 ms delays one allocation, not those after it.
        pendingWait = {};
        std::this_thread::sleep_for(wait);
    }
    // malloc(0) may return null, which operator new would report as bad_alloc.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void slowNextAllocation(std::chrono::milliseconds wait) {
    // Replaces a wait not yet spent; zero cancels it.
    pendingWait = wait;
}

void* operator new(std::size_t size) {
    if (void* const pointer = allocate(size)) return pointer;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { std::free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }
