// The service thread sleeps with the least timer slack (platform/TimingThread.h), but a
// thread inherits the slack that its creator has when it creates it; so that a thread a
// callback creates starts with the normal slack, as it starts in the normal class, the
// service thread runs its callbacks with the slack it started with and switches back to
// the least before it sleeps: two system calls for a wake-up that runs callbacks. Where
// the kernel sets a thread's slack itself, there is nothing to switch: on recent kernels
// (6.18 here) a real-time thread has none and asks for another in vain, and the threads
// it creates start with none as well, whatever it does. Used by the service thread alone.
#pragma once

#include <sys/prctl.h>

namespace platform::timer_service {

class CallbackSlack {
public:
    // Before the thread asks for the least slack: the slack it has now is the normal one.
    void noteNormal() { normal_ = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL); }

    // After it asked: whether asking has any effect here.
    void noteLeast() {
        const long least = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
        switching_ = normal_ > 0 && least > 0 && least != normal_;
        least_ = least;
        atLeast_ = true;
    }

    void forCallbacks() {
        if (switching_ && atLeast_) set(normal_);
        atLeast_ = false;
    }

    void forSleeping() {
        if (switching_ && !atLeast_) set(least_);
        atLeast_ = true;
    }

private:
    static void set(long slack) { prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0UL, 0UL, 0UL); }

    long normal_ = 0;
    long least_ = 0;
    bool switching_ = false;
    bool atLeast_ = true;
};

}  // namespace platform::timer_service
