// The fences of the handshakes between the service thread and a killer (EventScheduler.h):
// each side writes one word and then reads the other's, and one of them must see the
// other's write. Sequentially consistent writes and reads on both sides would do, but
// the service thread passes its side twice for every callback, where a full fence costs
// as much as the rest of a tick, and a killer seldom. So where the kernel has
// membarrier's private expedited command, the service thread's side is a release write,
// a compiler fence and a relaxed read (ServiceSide<true>), and the killer has the kernel
// run a full fence on every thread of the process (an interrupt to each CPU that runs
// one, some microseconds): whichever order the two came in, the write before the service
// thread's compiler fence is then seen by the killer's read, or the killer's write by
// the service thread's read. Elsewhere both sides are sequentially consistent
// (ServiceSide<false>).
#pragma once

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace platform::timer_service {

class AsymmetricFence {
public:
    // Registers the process for the command, once per process (a child made by fork()
    // registers again, with its scheduler).
    AsymmetricFence()
        : expedited_(syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0) {}

    bool expedited() const { return expedited_; }

    // The service thread's side: a write of `word`, then whatever reads follow.
    template <bool Expedited>
    struct ServiceSide {
        template <class T>
        static void write(std::atomic<T>& word, T value) {
            if constexpr (Expedited) {
                word.store(value, std::memory_order_release);
                std::atomic_signal_fence(std::memory_order_seq_cst);
            } else {
                word.store(value, std::memory_order_seq_cst);
            }
        }
        static constexpr std::memory_order kRead = Expedited ? std::memory_order_relaxed : std::memory_order_seq_cst;
    };

    // The killer's side, between its (sequentially consistent) write and read.
    void heavy() const {
        if (expedited_) syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
    }

private:
    const bool expedited_;
};

}  // namespace platform::timer_service
