// How a thread that must wake on time asks the kernel for it, as the timer service's
// thread does (a tool that measures against the service may set its own threads up so).
#pragma once

namespace platform {

// Asks for the least timer slack, 1 ns (the default 50 us would be added to every
// wake-up), and, where the process may (root, CAP_SYS_NICE, or RLIMIT_RTPRIO of 1 or
// more), SCHED_FIFO at its lowest priority, which comes before every normal thread
// after waking. Threads and processes it creates start in the normal class, but with
// its timer slack, as the kernel copies a creator's slack. Returns whether it took the
// real-time class; where not, the thread keeps the class it had.
bool becomeTimingThread() noexcept;

}  // namespace platform
