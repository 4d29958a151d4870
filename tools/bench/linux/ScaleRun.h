// One run of the scale section: a number of events all of one delay, ticked by one
// kind (the service or a peer), each tick due at its event's start + k x delay; and what
// a window of the run measured.
//
// After the events are set and have ticked for a while, a window of the run is
// measured: the CPU of the delivering thread over the ticks delivered in it (for a thread
// per event, the process's), the ticks due in it against those delivered, and the
// lateness of the ticks of a sample of the events (each such tick reads the clock, so
// only about a hundred events do).
#pragma once

#include "Platform.h"

#include <windows.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace bench {

constexpr std::size_t kSampledEvents = 100;
constexpr Nanoseconds kSettles = 200'000'000;  // after the last set, before the window

class ScaleRun;

// One event of a run, written only by the thread that delivers its ticks.
struct ScaleEvent {
    ScaleRun* run = nullptr;
    Nanoseconds start = 0;
    Nanoseconds delay = 0;
    std::atomic<std::uint64_t> ticks{0};
    bool sampled = false;
    bool marker = false;  // its ticks mark the window's ends
    std::vector<Nanoseconds> lateness;  // sampled, within the window; room made up front

    // Tick k's due time.
    Nanoseconds due(std::uint64_t k) const { return start + static_cast<Nanoseconds>(k) * delay; }
};

// What the delivering thread, and the process, had spent at one end of the window, at
// one of the marker's ticks.
struct ScaleMark {
    Nanoseconds at = 0;
    Nanoseconds due = 0;  // that tick's due time
    Nanoseconds threadCpu = 0;
    Nanoseconds processCpu = 0;
    std::uint64_t ticks = 0;
};

class ScaleRun {
public:
    ScaleRun(std::size_t events, UINT delayMs, Nanoseconds window);

    std::vector<ScaleEvent>& events() { return events_; }

    // Once every event is set: the window starts after they have settled.
    void allSet() { windowStart_.store(monotonicNow() + kSettles); }

    // On the delivering thread, for each tick; in the header, so that every kind's loop
    // can inline it alike.
    static void tick(ScaleEvent& event) noexcept {
        const std::uint64_t k = event.ticks.load(std::memory_order_relaxed) + 1;
        event.ticks.store(k, std::memory_order_relaxed);
        if (!event.sampled) return;
        ScaleRun& run = *event.run;
        const Nanoseconds now = monotonicNow();
        const Nanoseconds start = run.windowStart_.load(std::memory_order_relaxed);
        if (now < start) return;
        if (now <= start + run.window_ && event.lateness.size() < event.lateness.capacity())
            event.lateness.push_back(now - event.due(k));
        if (!event.marker) return;
        if (!run.first_) {
            run.first_ = run.markHere(now, event.due(k));
        } else if (!run.last_ && now >= start + run.window_) {
            run.last_ = run.markHere(now, event.due(k));
            run.done_.store(true, std::memory_order_release);
            run.done_.notify_all();
        }
    }

    // Until the window is over, or long past when it should have been.
    bool waitUntilMeasured();

    const ScaleMark& first() const { return *first_; }
    const ScaleMark& last() const { return *last_; }

    // The ticks that the schedules had due between the due times of the marks' ticks:
    // where ticks come in order of due time, every one of them was delivered by the
    // second mark unless it was lost, whatever the lateness at either mark.
    std::uint64_t dueInWindow() const;

    std::vector<Nanoseconds> sortedLateness() const;

private:
    ScaleMark markHere(Nanoseconds now, Nanoseconds due) const;

    std::vector<ScaleEvent> events_;
    const Nanoseconds window_;
    std::atomic<Nanoseconds> windowStart_{std::numeric_limits<Nanoseconds>::max()};
    std::optional<ScaleMark> first_, last_;  // the marker's thread's
    std::atomic<bool> done_{false};
};

// One row of the section's table.
struct ScaleFigure {
    const char* kind = "";
    std::size_t events = 0;
    UINT delayMs = 0;
    bool ran = false;
    std::string whyNot{};  // where it did not run for a reason of its kind's own
    double setAllMs = 0, killAllMs = 0;
    bool processCpu = false;  // a thread per event: the process's CPU
    double cpuUsPerTick = std::nan("");
    std::uint64_t due = 0, delivered = 0;
    // More delivered than due, by more than one tick of each event (as where each event
    // has a thread of its own): the ticks did not come in order of due time, which the
    // count of those due in the window needs (dueInWindow), so neither says what it should.
    bool outOfDueOrder = false;
    double medianUs = std::nan(""), p99Us = std::nan(""), maxUs = std::nan("");
};

// Each kind's: a figure for so many events of one delay, measured over a window.
using ScaleMeasure = ScaleFigure(std::size_t events, UINT delayMs, Nanoseconds window);

// Fills the figure from the run's measured window.
void measured(ScaleFigure& figure, ScaleRun& run);

inline double msSince(Nanoseconds start) { return static_cast<double>(monotonicNow() - start) / 1e6; }

// The rest of every kind's run once it has set its events (and started what ticks them):
// where ticking (all set, and running), the window measured once they have settled;
// then kill() ends every event, timed; then the figure filled, when no tick touches the
// run any more.
template <class Kill>
void measureThenKill(ScaleFigure& figure, ScaleRun& run, bool ticking, Kill kill) {
    run.allSet();
    const bool ran = ticking && run.waitUntilMeasured();
    const Nanoseconds killStart = monotonicNow();
    kill();
    figure.killAllMs = msSince(killStart);
    if (ran) measured(figure, run);
}

// Starts a thread with a small stack (it calls little); false if it could not start.
// Its body sets itself up as the service thread is (platform::becomeTimingThread).
bool startTickingThread(pthread_t& thread, void* (*body)(void*), void* argument);

}  // namespace bench
