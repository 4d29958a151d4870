#include <platform/TimingThread.h>

#include <sched.h>
#include <sys/prctl.h>

namespace platform {

bool becomeTimingThread() noexcept {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // The system call rather than pthread_setschedparam, whose record of the class in
    // this thread's descriptor would be copied into the threads it creates, and be
    // wrong there.
    const sched_param lowestRealTime{sched_get_priority_min(SCHED_FIFO)};
    return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &lowestRealTime) == 0;
}

}  // namespace platform
