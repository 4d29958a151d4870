#include "AllocationCounter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// malloc is replaced where glibc lets a program replace it, unless a sanitizer owns it;
// Windows' C runtime keeps its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(_WIN32)
#define BENCH_REPLACES_MALLOC 0
#else
#define BENCH_REPLACES_MALLOC 1
#endif

namespace {

// Per thread, so that counting takes no lock and sees only the thread that asked.
// Plain zero-initialised values in the executable: reading them never allocates.
thread_local bool tCounting = false;
thread_local std::uint64_t tCount = 0;

inline void noteAllocation() noexcept {
    if (tCounting) ++tCount;
}

}  // namespace

namespace bench::allocations {

void startCountingHere() noexcept {
    tCount = 0;
    tCounting = true;
}

std::uint64_t stopCountingHere() noexcept {
    tCounting = false;
    return tCount;
}

bool countsMalloc() noexcept { return BENCH_REPLACES_MALLOC != 0; }

bool selfCheck() noexcept {
    // Direct calls, which the compiler may not elide as it may a new-expression.
    static void* volatile sink = nullptr;
    startCountingHere();
    try {
        sink = ::operator new(16);
        ::operator delete(sink);
    } catch (...) {
    }
    const std::uint64_t newCounted = stopCountingHere();
    if (!BENCH_REPLACES_MALLOC) return newCounted == 1;
    startCountingHere();
    sink = std::malloc(16);
    std::free(sink);
    return newCounted == 1 && stopCountingHere() == 1;
}

}  // namespace bench::allocations

#if BENCH_REPLACES_MALLOC
// glibc allows malloc to be replaced by interposition; its own entry points stay
// reachable under these names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) {
    noteAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    noteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    noteAllocation();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    noteAllocation();
    void* const pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return 12;  // ENOMEM
    *result = pointer;
    return 0;
}
void* valloc(std::size_t size) {
    noteAllocation();
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    noteAllocation();
    return __libc_pvalloc(size);
}
void free(void* pointer) { __libc_free(pointer); }
}
#endif

// operator new and delete on malloc and free, every form of them, so that a sanitizer
// sees matching pairs; counted here only when malloc itself is not.
namespace {

void* allocate(std::size_t size) noexcept {
    if (!BENCH_REPLACES_MALLOC) noteAllocation();
    return std::malloc(size == 0 ? 1 : size);
}

// Aligned blocks come from malloc as well, with room to align them and malloc's own
// pointer kept just before the block (Windows' C runtime has no aligned_alloc that free
// takes back).
void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    if (!BENCH_REPLACES_MALLOC) noteAllocation();
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), alignof(void*));
    const std::size_t extra = align + sizeof(void*);
    if (size > SIZE_MAX - extra) return nullptr;
    void* const block = std::malloc(size + extra);
    if (block == nullptr) return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    void** const aligned = reinterpret_cast<void**>((first + align - 1) / align * align);
    aligned[-1] = block;
    return aligned;
}

void freeAligned(void* pointer) noexcept {
    if (pointer != nullptr) std::free(static_cast<void**>(pointer)[-1]);
}

void* allocateOrThrow(std::size_t size) {
    for (;;) {
        if (void* const pointer = allocate(size)) return pointer;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    for (;;) {
        if (void* const pointer = allocateAligned(size, alignment)) return pointer;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

void operator delete(void* pointer) noexcept { std::free(pointer); }
void operator delete[](void* pointer) noexcept { std::free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { std::free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { std::free(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { freeAligned(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { freeAligned(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    freeAligned(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept {
    freeAligned(pointer);
}
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
    freeAligned(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
    freeAligned(pointer);
}
