#include "EventScheduler.h"

#include "CatchUp.h"

#include <platform/ServiceStops.h>
#include <platform/TimingThread.h>

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

namespace platform::timer_service {

namespace {

// One step of a wait on the clock: tells the CPU that this is a spin, so that it spends
// less power and, with hyper-threading, gives the other thread of its core more.
inline void relaxCpu() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

EventScheduler& EventScheduler::instance() {
    static EventScheduler* const scheduler = [] {
        auto* const created = new EventScheduler;
        pthread_atfork([] { instance().mutex_.lock(); },
                       [] { instance().mutex_.unlock(); },
                       [] {
                           EventScheduler& child = instance();
                           child.forgetAfterFork();
                           child.mutex_.unlock();
                       });
        return created;
    }();
    return *scheduler;
}

UINT EventScheduler::set(Clock::time_point start, std::chrono::nanoseconds period,
                         std::chrono::nanoseconds resolution, bool periodic,
                         LPTIMECALLBACK callback, DWORD_PTR user) {
    std::unique_lock lock(mutex_);
    if (stopping_ || !startThread()) return 0;

    TimerEvent* added = nullptr;
    try {
        auto event = std::make_unique<TimerEvent>();
        event->id = unusedId();
        event->callback = callback;
        event->user = user;
        event->periodic = periodic;
        event->period = period;
        event->resolution = resolution;
        event->due = start + period;
        event->serial = ++lastSerial_;
        added = event.get();
        events_.emplace(added->id, std::move(event));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    try {
        heap_.push(added);
    } catch (const std::bad_alloc&) {
        events_.erase(added->id);
        return 0;
    }

    const UINT id = added->id;
    const bool wake = waiting_ && added->due < waitingUntil_;
    lock.unlock();
    // After letting go, so that the woken thread does not block on the lock at once.
    if (wake) wake_.notify();
    return id;
}

bool EventScheduler::kill(UINT id) {
    std::unique_lock lock(mutex_);
    bool killed = false;
    if (const auto found = events_.find(id); found != events_.end()) {
        heap_.remove(found->second.get());
        events_.erase(found);
        killed = true;
    }

    // The caller may free what the callback uses as soon as we return, so wait for a
    // running callback of the identifier, even when its event is already gone (a
    // one-shot that fired, a periodic one that killed itself): no callback of it starts
    // again, so the one running is the last. On the service thread it is our caller.
    if (runningId_ == id && runningSerial_ != 0 && !onServiceThread()) {
        const std::uint64_t serial = runningSerial_;
        ++killersWaiting_;
        while (runningSerial_ == serial) {
            const std::uint32_t generation = finished_.generation();
            lock.unlock();
            finished_.sleep(generation, std::nullopt);
            lock.lock();
        }
        --killersWaiting_;
    }
    return killed;
}

std::size_t EventScheduler::liveEventCount() {
    const std::lock_guard lock(mutex_);
    return events_.size();
}

std::uint64_t EventScheduler::ticksDelivered() {
    const std::lock_guard lock(mutex_);
    return ticksDelivered_;
}

bool EventScheduler::startThread() {
    if (threadStarted_) return true;
    // Registered once a process (a child made by fork() inherits both): main()'s stop
    // after WinMain, and for exit() from elsewhere a stop before the statics that exist
    // at this point are destroyed. Refused once main()'s stop has begun: nothing starts.
    if (!stopsRegistered_) {
        if (!platform::registerServiceStop([] { instance().stopThread(); })) {
            stopping_ = true;
            return false;
        }
        std::atexit([] { instance().stopThread(); });
        stopsRegistered_ = true;
    }
    const auto start = [](void* scheduler) -> void* {
        static_cast<EventScheduler*>(scheduler)->run();
        return nullptr;
    };
    if (pthread_create(&thread_, nullptr, start, this) != 0) return false;
    threadStarted_ = true;
    return true;
}

void EventScheduler::stopThread() {
    bool join = false;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // exit() called from a callback: this thread ends with the process.
        join = threadStarted_ && !onServiceThread();
    }
    wake_.notify();
    // From here on nobody else touches thread_: set() refuses once stopping_ is true.
    // Both stops may run (main()'s, then exit()'s), even at once on two threads: the
    // first joins, and the other returns once it has.
    if (join) std::call_once(joined_, [this] { pthread_join(thread_, nullptr); });
}

void EventScheduler::wait(Clock::time_point now, const std::optional<WakePlan>& plan,
                          std::unique_lock<std::mutex>& lock) {
    // A resolution-0 tick closer than its clock wait is waited for on the clock; one
    // further off, by a sleep that ends the clock wait before it: the margin, within
    // what the budget has left. The lock is free meanwhile, so that sets and kills go on,
    // and a set() of an event due earlier ends either wait.
    const Clock::duration clockWait = std::min(margin(wakeLateness_.recent()), clockWaitBudget_.available(now));
    const bool onTheClock = plan && plan->onTheClock && plan->at - now <= clockWait;
    std::optional<Clock::time_point> sleepUntil;
    if (plan && !onTheClock) sleepUntil = plan->onTheClock ? plan->at - clockWait : plan->at;

    const std::uint32_t generation = wake_.generation();
    waiting_ = true;
    waitingUntil_ = !plan ? Clock::time_point::max() : onTheClock ? plan->at : *sleepUntil;
    lock.unlock();
    if (onTheClock) {
        Clock::time_point spun = now;
        while ((spun = Clock::now()) < plan->at && wake_.generation() == generation) relaxCpu();
        clockWaitBudget_.spend(spun - now);
    } else {
        wake_.sleep(generation, sleepUntil);
        // Ended by its timeout (or by a set() just after it): a sample of lateness.
        if (const Clock::time_point woke = Clock::now(); sleepUntil && woke >= *sleepUntil)
            wakeLateness_.add(woke - *sleepUntil);
    }
    lock.lock();
    waiting_ = false;
}

bool EventScheduler::onServiceThread() const {
    return threadStarted_ && pthread_equal(thread_, pthread_self()) != 0;
}

void EventScheduler::forgetAfterFork() {
    // The parent's thread, its events and its waiting killers are not in this process.
    events_.clear();
    heap_ = DeadlineHeap{};
    threadStarted_ = false;
    runningId_ = 0;
    runningSerial_ = 0;
    ticksDelivered_ = 0;
    killersWaiting_ = 0;
    waiting_ = false;
    wakeLateness_ = WakeLateness{};
    clockWaitBudget_ = ClockWaitBudget{};
}

UINT EventScheduler::unusedId() {
    do {
        ++lastId_;
    } while (lastId_ == 0 || events_.contains(lastId_));
    return lastId_;
}

void EventScheduler::run() noexcept {
    // The least timer slack, and the real-time class where the process may; what a
    // callback creates starts in the normal class.
    becomeTimingThread();

    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        if (heap_.empty()) {
            wait(now, std::nullopt, lock);
            continue;
        }
        if (now < heap_.top()->due) {
            wait(now, planWake(heap_, wakeLateness_.recent()), lock);
            continue;
        }

        TimerEvent& next = *heap_.top();

        const UINT id = next.id;
        const LPTIMECALLBACK callback = next.callback;
        const DWORD_PTR user = next.user;
        runningId_ = id;
        runningSerial_ = next.serial;
        ++ticksDelivered_;
        if (next.periodic) {
            next.due = nextDue(next.due, next.period, now);
            heap_.topMovedLater();
        } else {
            heap_.remove(&next);
            events_.erase(id);  // a one-shot event is gone once it fires
        }

        lock.unlock();
        callback(id, 0, user, 0, 0);
        lock.lock();

        runningId_ = 0;
        runningSerial_ = 0;
        if (killersWaiting_ > 0) finished_.notifyAll();
    }
}

}  // namespace platform::timer_service
