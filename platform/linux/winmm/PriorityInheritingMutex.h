// The scheduler's lock, shared by the real-time service thread and the normal threads
// that set and kill events. A normal thread preempted while it holds a plain mutex (by
// any other normal thread: a busy machine has many) would hold the service thread for as
// long as it waits for a CPU, milliseconds or more. With priority inheritance the kernel
// runs the holder at the service thread's priority while the service thread waits for
// it, so the wait lasts only as long as the hold. Uncontended, it costs what a plain
// mutex does: a compare-and-swap each way. Where the system refuses the protocol, it is
// a plain mutex. Meets BasicLockable, for std::unique_lock.
#pragma once

#include <pthread.h>

namespace platform::timer_service {

class PriorityInheritingMutex {
public:
    PriorityInheritingMutex() {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        if (pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT) != 0 ||
            pthread_mutex_init(&mutex_, &attributes) != 0) {
            pthread_mutex_init(&mutex_, nullptr);
        }
        pthread_mutexattr_destroy(&attributes);
    }
    ~PriorityInheritingMutex() { pthread_mutex_destroy(&mutex_); }
    PriorityInheritingMutex(const PriorityInheritingMutex&) = delete;
    PriorityInheritingMutex& operator=(const PriorityInheritingMutex&) = delete;

    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};

}  // namespace platform::timer_service
