/*
 * Keeps the requested number of threads computing from construction until destruction, when one
 * shared flag ends their loops and each is joined.
 */
#include "BusyLoad.h"

#include <cstdint>

namespace bench {

BusyLoad::BusyLoad(unsigned threads) {
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] {
            // Pure computation between rare checks: never sleeps, never yields.
            std::uint64_t value = 1;
            while (!stop_.load(std::memory_order_relaxed)) {
                for (int step = 0; step < 10'000; ++step) value = value * 6364136223846793005U + 1;
                // Counts the value as used, so the optimiser cannot drop the loop.
                asm volatile("" : : "r"(value));
            }
        });
    }
}

BusyLoad::~BusyLoad() {
    stop_.store(true, std::memory_order_relaxed);
    for (std::thread& thread : threads_) thread.join();
}

}  // namespace bench
