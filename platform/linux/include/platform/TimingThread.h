// How a thread that must wake on time asks the kernel for it, as the timer service's
// thread does; a tool that measures against the service can set its own threads up the
// same way.
#pragma once

namespace platform {

// The calling thread asks for the least timer slack, 1 ns (the default 50 us would be
// added to every wake-up), and, where the process may (root, CAP_SYS_NICE, or
// RLIMIT_RTPRIO of 1 or more), the real-time class SCHED_FIFO at its lowest priority:
// on a busy machine a normal thread waits for its turn after waking, sometimes for
// milliseconds; this one comes before every normal thread, after the kernel's own.
// Threads and processes that it creates start in the normal class
// (SCHED_RESET_ON_FORK). Returns whether it took the real-time class; where it did not,
// the thread stays in the class it had.
bool becomeTimingThread() noexcept;

}  // namespace platform
