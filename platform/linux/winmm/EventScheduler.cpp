#include "EventScheduler.h"

#include "CatchUp.h"

#include <platform/ServiceStops.h>
#include <platform/TimingThread.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace platform::timer_service {

namespace {

std::chrono::nanoseconds threadCpuTime() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec);
}

// One step of a wait on the clock: tells the CPU that this is a spin, so that it spends
// less power and, with hyper-threading, gives the other thread of its core more.
inline void relaxCpu() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The process's scheduler. A child made by fork() starts without one: the parent's copy
// stays where it is, reachable, and is never touched again.
std::atomic<EventScheduler*> processScheduler{nullptr};
EventScheduler* leftByTheParent = nullptr;

// Counted for the whole process and its children, so that an identifier never comes back.
std::atomic<UINT> lastId{0};

// Whether main()'s stop and the exit handler are registered; once a process, as a child
// inherits both.
std::atomic<bool> stopsRegistered{false};

void forgetTheParentsScheduler() {
    leftByTheParent = processScheduler.load(std::memory_order_relaxed);
    processScheduler.store(nullptr, std::memory_order_relaxed);
}

// Registered as the program loads, before any thread of it could fork.
[[maybe_unused]] const int forkHandlerRegistered = pthread_atfork(nullptr, nullptr, &forgetTheParentsScheduler);

}  // namespace

EventScheduler& EventScheduler::instance() {
    if (EventScheduler* const scheduler = processScheduler.load(std::memory_order_acquire)) return *scheduler;
    // Without a lock, which a fork could leave held: the first to publish its scheduler
    // wins, and a loser's, which no thread has seen, goes again.
    auto* const created = new EventScheduler;
    EventScheduler* expected = nullptr;
    if (processScheduler.compare_exchange_strong(expected, created, std::memory_order_acq_rel)) return *created;
    delete created;
    return *expected;
}

UINT EventScheduler::set(Clock::time_point start, std::chrono::nanoseconds period,
                         std::chrono::nanoseconds resolution, bool periodic,
                         LPTIMECALLBACK callback, DWORD_PTR user) {
    // Made before the lock: the allocation is the longest part of a set, and holds
    // nobody up out here.
    std::unique_ptr<TimerEvent> event;
    try {
        event = std::make_unique<TimerEvent>();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    event->callback = callback;
    event->user = user;
    event->periodic = periodic;
    event->period = period;
    event->resolution = resolution;
    event->due = start + period;
    event->holdUs = holdUsOf(resolution, period);

    Lock lock(mutex_);
    if (stopping_.load(std::memory_order_relaxed) || !startThread()) return 0;
    TimerEvent* const added = event.get();
    added->id = unusedId();
    added->serial = ++lastSerial_;
    try {
        const std::size_t events = events_.size() + 1;
        heap_.makeRoomFor(events);
        if (planStack_.capacity() < events) planStack_.reserve(2 * events);
        // The overruns' room grows with the batch's, and first, so that it is never the
        // less: set() reads nothing of overruns_, which the batch in flight pushes onto.
        if (spareBatch_.capacity() < events && batch_.capacity() < events) {
            spareOverruns_.reserve(2 * events);
            spareBatch_.reserve(2 * events);
        }
        if (leaving_.capacity() < events) leaving_.reserve(2 * events);
        events_.emplace(added->id, std::move(event));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    heap_.push(added);
    if (resolution == std::chrono::nanoseconds::zero()) ++resolutionZeroEvents_;

    const UINT id = added->id;
    const bool wake = added->due < waitingUntil_;
    lock.unlock();
    // After letting go, so that the woken thread does not block on the lock at once.
    if (wake) wake_.notify();
    return id;
}

bool EventScheduler::kill(UINT id) {
    Lock lock(mutex_);
    bool killed = false;
    if (const auto found = events_.find(id); found != events_.end()) {
        TimerEvent* const event = found->second.get();
        // Its ticks in the batch being delivered are skipped from now on; a one-shot
        // event whose callback has started is gone, as if it had left.
        bool inBatch = false;
        bool fired = false;
        if (batchInFlight_) {
            for (Tick& tick : batch_) {
                if (tick.event != event) continue;
                inBatch = true;
                TickState expected = TickState::live;
                if (!tick.state.compare_exchange_strong(expected, TickState::killed))
                    fired = fired || expected == TickState::fired;
            }
        }
        if (!fired) {
            // A one-shot event in the batch has left the heap; a periodic one is in it.
            if (event->periodic || !inBatch) heap_.remove(event);
            forget(*event);
            if (inBatch) leaving_.push_back(std::move(found->second));
            events_.erase(found);
            killed = true;
        }
    }

    // Callbacks run only while a batch is delivered: with none, nothing of this event
    // runs, and no later batch holds it.
    const bool mayRun = batchInFlight_ && id != 0 && !onServiceThread();
    lock.unlock();

    // The caller may free what the callback uses as soon as we return, so wait for a
    // running callback of the identifier, even when its event is already gone (a
    // one-shot that fired, a periodic one that killed itself): no callback of it starts
    // again, so the one running is the last. On the service thread it is our caller.
    // Without the lock, which the fences need not hold up.
    if (!mayRun) return killed;
    fence_.heavy();  // after the ticks' states, before reading runningId_
    if (runningId_.load() == id) {
        killersWaiting_.fetch_add(1);
        fence_.heavy();  // after killersWaiting_, before reading runningId_
        for (;;) {
            const std::uint32_t generation = finished_.generation();
            if (runningId_.load() != id) break;
            finished_.sleep(generation, std::nullopt);
        }
        killersWaiting_.fetch_sub(1);
    }
    return killed;
}

std::size_t EventScheduler::liveEventCount() {
    const std::lock_guard lock(mutex_);
    // A one-shot event is gone once its callback has started, though it leaves events_
    // only after its batch.
    std::size_t fired = 0;
    if (batchInFlight_) {
        for (const Tick& tick : batch_) fired += !tick.periodic && tick.state.load() == TickState::fired;
    }
    return events_.size() - fired;
}

std::uint64_t EventScheduler::ticksDelivered() {
    return ticksDelivered_.load();
}

bool EventScheduler::startThread() {
    if (threadStarted_.load(std::memory_order_relaxed)) return true;
    // Registered once a process (a child made by fork() inherits both): main()'s stop
    // after WinMain, and for exit() from elsewhere a stop before the statics that exist
    // at this point are destroyed. Refused once main()'s stop has begun: nothing starts.
    if (!stopsRegistered.load(std::memory_order_relaxed)) {
        if (!platform::registerServiceStop([] { instance().stopThread(); })) {
            stopping_.store(true);
            return false;
        }
        std::atexit([] { instance().stopThread(); });
        stopsRegistered.store(true, std::memory_order_relaxed);
    }
    const auto start = [](void* scheduler) -> void* {
        static_cast<EventScheduler*>(scheduler)->run();
        return nullptr;
    };
    if (pthread_create(&thread_, nullptr, start, this) != 0) return false;
    threadStarted_.store(true, std::memory_order_relaxed);
    return true;
}

void EventScheduler::stopThread() {
    bool join = false;
    {
        const std::lock_guard lock(mutex_);
        stopping_.store(true);
        // exit() called from a callback: this thread ends with the process.
        join = threadStarted_.load(std::memory_order_relaxed) && !onServiceThread();
    }
    wake_.notify();
    // From here on nobody else touches thread_: set() refuses once stopping_ is true.
    // Both stops may run (main()'s, then exit()'s), even at once on two threads: the
    // first joins, and the other returns once it has.
    if (join) std::call_once(joined_, [this] { pthread_join(thread_, nullptr); });
}

Clock::time_point EventScheduler::wait(Clock::time_point now, const WakePlan* plan, Lock& lock) {
    // A resolution-0 tick closer than its clock wait is waited for on the clock; one
    // further off, by a sleep that ends the clock wait before it: the margin, within
    // what the budget has left. The lock is free meanwhile, so that sets and kills go on,
    // and a set() of an event due earlier ends either wait. The budget is kept only while
    // the thread has resolution-0 events.
    if (resolutionZeroEvents_ > 0) {
        clockWaitBudget_.awakeUntil(now);
        if (clockWaitBudget_.wantsCpuTime(now)) clockWaitBudget_.corrected(now, threadCpuTime());
    } else {
        clockWaitBudget_.restart();
    }
    const Clock::duration clockWait = std::min(margin(wakeLateness_.recent()), clockWaitBudget_.available());
    const bool onTheClock = plan && plan->onTheClock && plan->at - now <= clockWait;
    std::optional<Clock::time_point> sleepUntil;
    if (plan && !onTheClock) sleepUntil = plan->onTheClock ? plan->at - clockWait : plan->at;

    const std::uint32_t generation = wake_.generation();
    waitingUntil_ = !plan ? Clock::time_point::max() : onTheClock ? plan->at : *sleepUntil;
    lock.unlock();
    Clock::time_point last = now;
    if (onTheClock) {
        while ((last = Clock::now()) < plan->at && wake_.generation() == generation) relaxCpu();
    } else {
        callbackSlack_.forSleeping();
        wake_.sleep(generation, sleepUntil);
        last = Clock::now();
        clockWaitBudget_.wokeAt(last);
        // Ended by its timeout (or by a set() just after it): a sample of lateness.
        if (sleepUntil && last >= *sleepUntil) wakeLateness_.add(last - *sleepUntil);
    }
    lock.lock();
    waitingUntil_ = Clock::time_point::min();
    return last;
}

bool EventScheduler::onServiceThread() const {
    return threadStarted_.load(std::memory_order_relaxed) && pthread_equal(thread_, pthread_self()) != 0;
}

UINT EventScheduler::unusedId() {
    UINT id = 0;
    do {
        id = lastId.fetch_add(1, std::memory_order_relaxed) + 1;
    } while (id == 0 || events_.contains(id));
    return id;
}

void EventScheduler::forget(const TimerEvent& event) {
    if (event.resolution == std::chrono::nanoseconds::zero()) --resolutionZeroEvents_;
}

void EventScheduler::takeTop(Clock::time_point now) {
    TimerEvent& event = *heap_.top();
    // A periodic event moves on to its next tick at once, so that a later tick of it that
    // is due already follows in order; a one-shot event leaves events_ once its callback
    // has started (settle()).
    if (event.periodic) {
        event.due = nextDue(event.due, event.period, now);
        heap_.moveTop();
    } else {
        heap_.popTop();
    }
    batch_.emplace_back(event, event.due);
}

Clock::time_point EventScheduler::deliver(Clock::time_point now, bool timed, Lock& lock) {
    batchInFlight_ = true;
    lock.unlock();
    callbackSlack_.forCallbacks();
    now = fence_.expedited() ? runBatch<true>(now, timed) : runBatch<false>(now, timed);
    lock.lock();
    batchInFlight_ = false;
    return now;
}

template <bool Expedited>
Clock::time_point EventScheduler::runBatch(Clock::time_point now, bool timed) {
    using Side = AsymmetricFence::ServiceSide<Expedited>;
    for (Tick& tick : batch_) {
        // Published before the state is read, as a kill changes the state before it
        // reads this (see the top of EventScheduler.h). Released, so that a killer that
        // reads any value here has what every callback before did behind it.
        Side::write(runningId_, tick.id);
        bool runs = !stopping_.load(std::memory_order_relaxed);
        if (runs) {
            TickState expected = TickState::live;
            runs = tick.periodic ? tick.state.load(Side::kRead) == TickState::live
                                 : tick.state.compare_exchange_strong(expected, TickState::fired);
        }
        if (runs) {
            ticksDelivered_.store(ticksDelivered_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            tick.callback(tick.id, 0, tick.user, 0, 0);
        }
        Side::write(runningId_, UINT{0});
        if (killersWaiting_.load(Side::kRead) > 0) finished_.notifyAll();
        if (timed) {
            // A due time of its own passed while its callback ran.
            const Clock::time_point ended = Clock::now();
            if (runs && tick.periodic && now < tick.nextDue && tick.nextDue <= ended)
                overruns_.push_back({&tick, now, ended});
            now = ended;
        }
    }
    return timed ? now : Clock::now();
}

void EventScheduler::settle(bool oneShots) {
    // A one-shot event is gone once it has fired. A batch of periodic ticks alone (as
    // every one is at scale) is not walked again for them.
    if (oneShots) {
        for (const Tick& tick : batch_) {
            if (tick.periodic || tick.state.load(std::memory_order_relaxed) != TickState::fired) continue;
            if (const auto found = events_.find(tick.id); found != events_.end() && found->second.get() == tick.event) {
                forget(*tick.event);
                events_.erase(found);
            }
        }
    }
    for (const Overrun& overrun : overruns_) {
        // Its own callback overran its period: if another event's tick fell due
        // meanwhile, it gives up its own that did (CatchUp.h).
        if (overrun.tick->state.load(std::memory_order_relaxed) != TickState::live) continue;
        TimerEvent& event = *overrun.tick->event;
        heap_.remove(&event);
        if (!heap_.empty() && heap_.topDue() <= overrun.ended)
            event.due = skipOwnOverrun(event.due, event.period, overrun.started, overrun.ended);
        heap_.push(&event);
    }
    batch_.clear();
    overruns_.clear();
    leaving_.clear();  // those killed meanwhile: no tick of theirs is left to skip
}

void EventScheduler::run() noexcept {
    // The least timer slack, and the real-time class where the process may; what a
    // callback creates starts in the normal class, with the normal slack.
    callbackSlack_.noteNormal();
    becomeTimingThread();
    callbackSlack_.noteLeast();

    Lock lock(mutex_);
    // The clock is read where a wait ends and where a batch of callbacks returns (and
    // where each timed callback does), and nowhere else: the ticks of one wake-up are
    // all due by the reading that ended its wait, and the reading after the callbacks
    // finds a stall in them before the next ticks' due times are chosen (CatchUp.h).
    // Planning a large group makes the reading that a wait starts from older by that
    // long; a sleep that it then asks for in the past returns at once.
    Clock::time_point now = Clock::now();
    clockWaitBudget_.wokeAt(now);
    while (!stopping_.load(std::memory_order_relaxed)) {
        if (heap_.empty()) {
            planned_ = false;
            now = wait(now, nullptr, lock);
            continue;
        }
        if (!planned_) {
            const std::chrono::nanoseconds lateness = wakeLateness_.recent();
            plan_ = planWakeUp(heap_, lateness, clockWaitBudget_.available() >= margin(lateness), planStack_);
            planned_ = true;
        }
        if (now < plan_.at) {
            now = wait(now, &plan_, lock);
            // Woken early (by a set() of an event due sooner, or before waiting on the
            // clock): plan again. A wait that ended at its time keeps its plan, which a
            // lateness sample from that wait might otherwise move later.
            if (now < plan_.at) planned_ = false;
            continue;
        }
        planned_ = false;

        // Every tick due by the plan's time, in order, from the top of the heap: those
        // planned, and those of events set meanwhile or catching up. Room for them all
        // was made as their events were set; a batch that fills it (a backlog of catch-up
        // ticks) leaves the rest to the next. A timed batch notes at most one overrun a
        // tick, so the overruns' room bounds the batch too.
        if (spareBatch_.capacity() > batch_.capacity()) batch_.swap(spareBatch_);
        if (spareOverruns_.capacity() > overruns_.capacity()) overruns_.swap(spareOverruns_);
        const std::size_t room = std::min(batch_.capacity(), overruns_.capacity());
        Clock::time_point earliestNext = Clock::time_point::max();
        bool oneShots = false;
        while (!heap_.empty() && heap_.topDue() <= plan_.at && batch_.size() < room) {
            takeTop(now);
            const Tick& taken = batch_.back();
            if (taken.periodic) {
                earliestNext = std::min(earliestNext, taken.nextDue);
            } else {
                oneShots = true;
            }
        }
        // A batch that was not timed and ran past a due time of its own ticks may hold a
        // callback that overran: the next one is timed, which finds out.
        const bool timed = overran_ || batch_.size() <= kTimedBatch;
        now = deliver(now, timed, lock);
        overran_ = timed ? !overruns_.empty() : now >= earliestNext;
        settle(oneShots);
    }
}

}  // namespace platform::timer_service
