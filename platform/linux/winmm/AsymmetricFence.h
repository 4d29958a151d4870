// The fences of the handshakes between the service thread and a killer (EventScheduler.h):
// each side writes one word and then reads the other's, and one of them must see the
// other's write. A full fence on each side would do, but the service thread passes its
// side twice for every callback, where a fence costs as much as the rest of a tick, and a
// killer seldom. So the service thread's side is only a compiler fence, and the killer's
// has the kernel run a full fence on every thread of the process (membarrier's private
// expedited command, an interrupt to each CPU that runs one, some microseconds): whichever
// order the two came in, the write before the service thread's compiler fence is then
// seen by the killer's read, or the killer's write by the service thread's read. Where
// the kernel lacks the command, both sides are full fences.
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

    // The side that runs often.
    void light() const {
        if (expedited_) {
            std::atomic_signal_fence(std::memory_order_seq_cst);
        } else {
            std::atomic_thread_fence(std::memory_order_seq_cst);
        }
    }

    // The side that runs seldom.
    void heavy() const {
        if (!expedited_ || syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
            std::atomic_thread_fence(std::memory_order_seq_cst);
    }

private:
    const bool expedited_;
};

}  // namespace platform::timer_service
