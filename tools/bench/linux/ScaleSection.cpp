// The scale section: what a tick costs, and whether every tick comes, with the number of
// live events, all of one delay (1 ms, then 10 ms), set one after another as a program
// would, at resolution 1 as TMMTimer starts them. Beside the service, on the same
// schedules: the bare heap, a single thread with a std::priority_queue of deadlines that
// sleeps in clock_nanosleep until the first and delivers every tick due by the clock it
// read on waking (the least that one thread for all events can do); and a thread per
// event, each in clock_nanosleep on its own due times. Each runs as the service thread
// does (real-time where the process may, the least timer slack).
//
// After the events are set and have ticked for a while, a window of the run is
// measured: the CPU of the delivering thread over the ticks delivered in it (for a thread
// per event, the process's), the ticks due in it against those delivered, and the
// lateness of the ticks of a sample of the events (each such tick reads the clock, so
// only about a hundred events do).
#include "Report.h"
#include "Sections.h"
#include "Statistics.h"
#include "linux/DeadlineTicks.h"

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

#include <platform/TimingThread.h>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <iostream>
#include <memory>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace bench {

namespace {

constexpr std::size_t kEventCounts[] = {1, 10, 100, 1'000, 10'000};
constexpr UINT kDelaysMs[] = {1, 10};
constexpr UINT kResolutionMs = 1;  // as TMMTimer starts its event
constexpr std::size_t kSampledEvents = 100;
constexpr Nanoseconds kSettles = 200'000'000;  // after the last set, before the window
// A thread per event needs a thread per event, each with its own wake-ups: beyond a
// hundred thousand wake-ups a second (a hundred events of 1 ms, a thousand of 10 ms) the
// machine, not the kind, is measured, and other work on it suffers. ThreadSanitizer
// takes at most 8,128 threads at once, and far fewer at that rate.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kMostPeerWakeUpsPerSecond = 10'000;
#else
constexpr std::size_t kMostPeerWakeUpsPerSecond = 100'000;
#endif
constexpr std::size_t kPeerStack = 128 * 1024;  // each thread's; it calls little

Nanoseconds processCpuNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return Nanoseconds{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

class Run;

// One event of a run, written only by the thread that delivers its ticks.
struct ScaleEvent {
    Run* run = nullptr;
    Nanoseconds start = 0;
    Nanoseconds delay = 0;
    std::atomic<std::uint64_t> ticks{0};
    bool sampled = false;
    bool marker = false;  // its ticks mark the window's ends
    std::vector<Nanoseconds> lateness;  // sampled, within the window; room made up front
};

// What the delivering thread, and the process, had spent at one end of the window, at
// one of the marker's ticks.
struct Mark {
    Nanoseconds at = 0;
    Nanoseconds due = 0;  // that tick's due time
    Nanoseconds threadCpu = 0;
    Nanoseconds processCpu = 0;
    std::uint64_t ticks = 0;
};

class Run {
public:
    Run(std::size_t events, UINT delayMs, Nanoseconds window) : events_(events), window_(window) {
        const Nanoseconds delay = Nanoseconds{delayMs} * 1'000'000;
        const std::size_t every = std::max<std::size_t>(1, events / kSampledEvents);
        for (std::size_t i = 0; i < events; ++i) {
            ScaleEvent& event = events_[i];
            event.run = this;
            event.delay = delay;
            event.sampled = i % every == 0;
            event.marker = i == 0;
            if (event.sampled) event.lateness.reserve(static_cast<std::size_t>(window / delay) + 2);
        }
    }

    std::vector<ScaleEvent>& events() { return events_; }
    DWORD_PTR user(std::size_t i) { return reinterpret_cast<DWORD_PTR>(&events_[i]); }

    // Once every event is set: the window starts after they have settled.
    void allSet() {
        windowStart_.store(monotonicNow() + kSettles);
    }

    // On the delivering thread, for each tick.
    static void tick(ScaleEvent& event) noexcept {
        const std::uint64_t k = event.ticks.load(std::memory_order_relaxed) + 1;
        event.ticks.store(k, std::memory_order_relaxed);
        if (!event.sampled) return;
        Run& run = *event.run;
        const Nanoseconds now = monotonicNow();
        const Nanoseconds start = run.windowStart_.load(std::memory_order_relaxed);
        if (now < start) return;
        if (now <= start + run.window_ && event.lateness.size() < event.lateness.capacity())
            event.lateness.push_back(now - (event.start + static_cast<Nanoseconds>(k) * event.delay));
        if (!event.marker) return;
        const Nanoseconds due = event.start + static_cast<Nanoseconds>(k) * event.delay;
        if (!run.first_) {
            run.first_ = run.markHere(now, due);
        } else if (!run.last_ && now >= start + run.window_) {
            run.last_ = run.markHere(now, due);
            run.done_.store(true, std::memory_order_release);
            run.done_.notify_all();
        }
    }

    static void CALLBACK onTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        tick(*reinterpret_cast<ScaleEvent*>(user));
    }

    // Until the window is over, or long past when it should have been.
    bool waitUntilMeasured() {
        const Nanoseconds giveUp = windowStart_.load() + window_ + 10 * window_ + 2'000'000'000;
        while (!done_.load(std::memory_order_acquire)) {
            if (monotonicNow() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    const Mark& first() const { return *first_; }
    const Mark& last() const { return *last_; }

    // The ticks that the schedules had due between the due times of the marks' ticks:
    // where ticks come in order of due time, every one of them was delivered by the
    // second mark unless it was lost, whatever the lateness at either mark.
    std::uint64_t dueInWindow() const {
        std::uint64_t due = 0;
        for (const ScaleEvent& event : events_) {
            const auto ticksBy = [&](Nanoseconds at) { return at > event.start ? (at - event.start) / event.delay : 0; };
            due += static_cast<std::uint64_t>(ticksBy(last_->due) - ticksBy(first_->due));
        }
        return due;
    }

    std::vector<Nanoseconds> sortedLateness() const {
        std::vector<Nanoseconds> all;
        for (const ScaleEvent& event : events_) all.insert(all.end(), event.lateness.begin(), event.lateness.end());
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    Mark markHere(Nanoseconds now, Nanoseconds due) const {
        std::uint64_t ticks = 0;
        for (const ScaleEvent& event : events_) ticks += event.ticks.load(std::memory_order_relaxed);
        return {now, due, threadCpuNow(), processCpuNow(), ticks};
    }

    std::vector<ScaleEvent> events_;
    const Nanoseconds window_;
    std::atomic<Nanoseconds> windowStart_{std::numeric_limits<Nanoseconds>::max()};
    std::optional<Mark> first_, last_;  // the marker's thread's
    std::atomic<bool> done_{false};
};

struct ScaleFigure {
    const char* kind = "";
    std::size_t events = 0;
    UINT delayMs = 0;
    bool ran = false;
    double setAllMs = 0, killAllMs = 0;
    bool processCpu = false;  // a thread per event: the process's CPU
    double cpuUsPerTick = std::nan("");
    std::uint64_t due = 0, delivered = 0;
    double medianUs = std::nan(""), p99Us = std::nan(""), maxUs = std::nan("");
};

double msSince(Nanoseconds start) { return static_cast<double>(monotonicNow() - start) / 1e6; }

void measured(ScaleFigure& figure, Run& run) {
    const Mark& first = run.first();
    const Mark& last = run.last();
    figure.due = run.dueInWindow();
    figure.delivered = last.ticks - first.ticks;
    const Nanoseconds cpu = figure.processCpu ? last.processCpu - first.processCpu : last.threadCpu - first.threadCpu;
    figure.cpuUsPerTick =
        static_cast<double>(cpu) / 1000.0 / static_cast<double>(std::max<std::uint64_t>(1, figure.delivered));
    const std::vector<Nanoseconds> lateness = run.sortedLateness();
    if (!lateness.empty()) {
        figure.medianUs = static_cast<double>(percentile(lateness, 0.5)) / 1000.0;
        figure.p99Us = static_cast<double>(percentile(lateness, 0.99)) / 1000.0;
        figure.maxUs = static_cast<double>(lateness.back()) / 1000.0;
    }
    figure.ran = true;
}

ScaleFigure measureService(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"service", events, delayMs};
    Run run(events, delayMs, window);
    std::vector<UINT> ids;
    ids.reserve(events);
    const Nanoseconds setStart = monotonicNow();
    for (std::size_t i = 0; i < events; ++i) {
        // The schedule starts when the call does.
        run.events()[i].start = monotonicNow();
        ids.push_back(timeSetEvent(delayMs, kResolutionMs, &Run::onTick, run.user(i), TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    }
    figure.setAllMs = msSince(setStart);
    run.allSet();
    const bool allSet = std::find(ids.begin(), ids.end(), 0u) == ids.end();
    const bool ran = allSet && run.waitUntilMeasured();
    const Nanoseconds killStart = monotonicNow();
    for (const UINT id : ids) {
        if (id != 0) timeKillEvent(id);
    }
    figure.killAllMs = msSince(killStart);
    if (ran) measured(figure, run);
    return figure;
}

// Starts a thread set up as the service thread is; false if it could not start.
bool startTickingThread(pthread_t& thread, void* (*body)(void*), void* argument) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kPeerStack);
    const bool started = pthread_create(&thread, &attributes, body, argument) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

// The bare heap: (due time, event) pairs, earliest first.
struct BareHeap {
    Run* run = nullptr;
    std::atomic<bool> stop{false};

    static void* body(void* self) {
        auto& heap = *static_cast<BareHeap*>(self);
        platform::becomeTimingThread();
        using Deadline = std::pair<Nanoseconds, std::size_t>;
        std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines;
        std::vector<ScaleEvent>& events = heap.run->events();
        for (std::size_t i = 0; i < events.size(); ++i) deadlines.push({events[i].start + events[i].delay, i});
        Nanoseconds now = monotonicNow();
        while (!heap.stop.load(std::memory_order_relaxed)) {
            const Deadline next = deadlines.top();
            if (next.first > now) {
                sleepUntil(next.first);
                now = monotonicNow();
                continue;
            }
            deadlines.pop();
            Run::tick(events[next.second]);
            deadlines.push({next.first + events[next.second].delay, next.second});
        }
        return nullptr;
    }
};

ScaleFigure measureHeap(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"bare heap", events, delayMs};
    Run run(events, delayMs, window);
    BareHeap heap{&run, {}};
    const Nanoseconds setStart = monotonicNow();
    for (ScaleEvent& event : run.events()) event.start = monotonicNow();
    figure.setAllMs = msSince(setStart);
    pthread_t thread{};
    if (!startTickingThread(thread, &BareHeap::body, &heap)) return figure;
    run.allSet();
    const bool ran = run.waitUntilMeasured();
    const Nanoseconds killStart = monotonicNow();
    heap.stop.store(true);
    pthread_join(thread, nullptr);
    figure.killAllMs = msSince(killStart);
    if (ran) measured(figure, run);
    return figure;
}

// One thread of the peer: sleeps until each due time start + k * delay, then ticks.
struct PeerThread {
    ScaleEvent* event = nullptr;
    const std::atomic<bool>* stop = nullptr;
    pthread_t thread{};

    static void* body(void* self) {
        auto& peer = *static_cast<PeerThread*>(self);
        platform::becomeTimingThread();
        for (Nanoseconds k = 1;; ++k) {
            sleepUntil(peer.event->start + k * peer.event->delay);
            if (peer.stop->load(std::memory_order_relaxed)) return nullptr;
            Run::tick(*peer.event);
        }
    }
};

ScaleFigure measurePeer(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"thread per event", events, delayMs};
    figure.processCpu = true;
    if (events * (1000 / delayMs) > kMostPeerWakeUpsPerSecond) return figure;
    Run run(events, delayMs, window);
    std::atomic<bool> stop{false};
    std::vector<PeerThread> threads(events);
    std::size_t started = 0;
    const Nanoseconds setStart = monotonicNow();
    for (; started < events; ++started) {
        PeerThread& peer = threads[started];
        peer = {&run.events()[started], &stop, {}};
        peer.event->start = monotonicNow();
        if (!startTickingThread(peer.thread, &PeerThread::body, &peer)) break;
    }
    figure.setAllMs = msSince(setStart);
    run.allSet();
    const bool ran = started == events && run.waitUntilMeasured();
    const Nanoseconds killStart = monotonicNow();
    stop.store(true);
    for (std::size_t i = 0; i < started; ++i) pthread_join(threads[i].thread, nullptr);
    figure.killAllMs = msSince(killStart);
    if (ran) measured(figure, run);
    return figure;
}

}  // namespace

void runScale(const Schedule& schedule) {
    // --ticks sets the window, in milliseconds: 2 s at most.
    const Nanoseconds window = static_cast<Nanoseconds>(std::clamp<std::size_t>(schedule.ticks, 100, 2000)) * 1'000'000;
    std::vector<ScaleFigure> figures;
    for (const UINT delayMs : kDelaysMs) {
        for (const std::size_t events : kEventCounts) {
            // The heap first: the service's figure is read against it.
            figures.push_back(measureHeap(events, delayMs, window));
            figures.push_back(measureService(events, delayMs, window));
            figures.push_back(measurePeer(events, delayMs, window));
        }
    }

    std::cout << "## Scale: events alive on the service\n\n"
              << "| events | delay ms | kind | set all ms | kill all ms | CPU us/tick | x heap | ticks due | "
                 "delivered % | lost | median us | p99 us | max us |\n"
                 "|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    const ScaleFigure* heap = nullptr;
    for (const ScaleFigure& figure : figures) {
        if (std::string(figure.kind) == "bare heap") heap = &figure;
        std::cout << "| " << figure.events << " | " << figure.delayMs << " | " << figure.kind << " | ";
        if (!figure.ran) {
            std::cout << "n/a | n/a | n/a | n/a | n/a | n/a | n/a | n/a | n/a | n/a |\n";
            continue;
        }
        const double toHeap = heap && heap->ran ? figure.cpuUsPerTick / heap->cpuUsPerTick : std::nan("");
        const double deliveredPercent =
            figure.due > 0 ? 100.0 * static_cast<double>(figure.delivered) / static_cast<double>(figure.due) : std::nan("");
        const std::int64_t lost = std::max<std::int64_t>(
            0, static_cast<std::int64_t>(figure.due) - static_cast<std::int64_t>(figure.delivered));
        std::cout << fixed(figure.setAllMs, 3) << " | " << fixed(figure.killAllMs, 3) << " | "
                  << fixed(figure.cpuUsPerTick, 3) << (figure.processCpu ? " (process)" : "") << " | "
                  << fixed(toHeap, 2) << " | " << figure.due << " | " << fixed(deliveredPercent, 1) << " | " << lost
                  << " | " << fixed(figure.medianUs, 1) << " | " << fixed(figure.p99Us, 1) << " | "
                  << fixed(figure.maxUs, 1) << " |\n";
    }
    std::cout << "\nA window of " << window / 1'000'000 << " ms of each run, after its events have ticked for "
              << kSettles / 1'000'000 << " ms. The service at resolution " << kResolutionMs
              << " ms; x heap: CPU per tick over the bare heap's for as many events. Lost: ticks due in the "
                 "window (between the due times of two ticks of one event) less those delivered in it. Lateness of the ticks of "
              << kSampledEvents << " events (all, where fewer). A thread per event beyond "
              << kMostPeerWakeUpsPerSecond << " wake-ups a second: n/a.\n\n";
}

}  // namespace bench
