/*
 * Sets up a run's events, waits while they are ticked, and turns two snapshots of tick counts and
 * CPU clocks into a figure. The thread that ticks the marker event takes both snapshots through
 * markHere(), then sets done_, which waitUntilMeasured() polls. measured() subtracts the first
 * from the last, so it needs a wait that succeeded and events that no longer tick.
 */
#include "linux/ScaleRun.h"

#include "Statistics.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace bench {

namespace {

constexpr std::size_t kTickingThreadStack = 128 * 1024;

Nanoseconds processCpuNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return Nanoseconds{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

ScaleRun::ScaleRun(std::size_t events, UINT delayMs, Nanoseconds window) : events_(events), window_(window) {
    const Nanoseconds delay = Nanoseconds{delayMs} * 1'000'000;
    // 10,000 events give a step of 100; 10 give 0, raised to 1 so that all are sampled and the
    // modulo below has no zero divisor.
    const std::size_t every = std::max<std::size_t>(1, events / kSampledEvents);
    for (std::size_t i = 0; i < events; ++i) {
        ScaleEvent& event = events_[i];
        event.run = this;
        event.delay = delay;
        event.sampled = i % every == 0;
        event.marker = i == 0;
        // tick() stops storing at capacity, so the delivering thread never allocates here.
        if (event.sampled) event.lateness.reserve(static_cast<std::size_t>(window / delay) + 2);
    }
}

bool ScaleRun::waitUntilMeasured() {
    // allSet() must come first: until then windowStart_ holds the largest value and this sum would
    // overflow. A window of 100 ms gives up 3.1 s after its start.
    const Nanoseconds giveUp = windowStart_.load() + window_ + 10 * window_ + 2'000'000'000;
    // Acquire pairs with the release in tick(), which makes both marks visible here.
    while (!done_.load(std::memory_order_acquire)) {
        if (monotonicNow() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::uint64_t ScaleRun::dueInWindow() const {
    std::uint64_t due = 0;
    for (const ScaleEvent& event : events_) {
        // With a delay of 10 ms, 25 ms after the start counts 2 ticks, and exactly 20 ms also
        // counts 2.
        const auto ticksBy = [&](Nanoseconds at) { return at > event.start ? (at - event.start) / event.delay : 0; };
        due += static_cast<std::uint64_t>(ticksBy(last_->due) - ticksBy(first_->due));
    }
    return due;
}

std::vector<Nanoseconds> ScaleRun::sortedLateness() const {
    std::vector<Nanoseconds> all;
    for (const ScaleEvent& event : events_) all.insert(all.end(), event.lateness.begin(), event.lateness.end());
    std::sort(all.begin(), all.end());
    return all;
}

ScaleMark ScaleRun::markHere(Nanoseconds now, Nanoseconds due) const {
    std::uint64_t ticks = 0;
    for (const ScaleEvent& event : events_) ticks += event.ticks.load(std::memory_order_relaxed);
    return {now, due, threadCpuNow(), processCpuNow(), ticks};
}

void measured(ScaleFigure& figure, ScaleRun& run) {
    const ScaleMark& first = run.first();
    const ScaleMark& last = run.last();
    figure.due = run.dueInWindow();
    figure.delivered = last.ticks - first.ticks;
    // With 10 events and 1,000 ticks due, 1,010 delivered still passes and 1,011 does not.
    figure.outOfDueOrder = figure.delivered > figure.due + run.events().size();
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

bool startTickingThread(pthread_t& thread, void* (*body)(void*), void* argument) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kTickingThreadStack);
    const bool started = pthread_create(&thread, &attributes, body, argument) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace bench
