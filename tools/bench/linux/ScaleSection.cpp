// The scale section: how the timer service fares with the number of live events. A
// probe at delay 1 ms among events - 1 background events that tick at delays spread over
// 100..199 ms (so that their ticks spread out rather than come in bursts); the probe's
// first window ticks, after the background has settled, are measured, and the CPU of
// the thread that delivers them all over those ticks. Beside it, on the same schedules,
// its peer: a thread per event, each in clock_nanosleep on its own absolute due times,
// set up as the service thread is; its CPU is the process's, as every thread ticks.
#include "Report.h"
#include "Sections.h"
#include "Statistics.h"
#include "TickRecorder.h"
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
#include <iostream>
#include <thread>
#include <vector>

namespace bench {

namespace {

constexpr std::size_t kEventCounts[] = {1, 100, 10'000};
constexpr UINT kProbeDelayMs = 1;
constexpr UINT kBackgroundDelayMs = 100;  // the shortest; they spread over 100 ms more
constexpr auto kBackgroundSettles = std::chrono::milliseconds(300);  // past their first ticks
// A thread per event needs a thread per event: ThreadSanitizer takes at most 8,128 at once.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kMostPeerThreads = 1000;
#else
constexpr std::size_t kMostPeerThreads = 100'000;
#endif
constexpr std::size_t kPeerStack = 128 * 1024;  // each thread's; it calls little

struct ScaleFigure {
    const char* kind = "service";
    std::size_t events = 0;
    bool ran = true;
    double setAllMs = 0, killAllMs = 0;  // setting, then killing, every event in turn
    std::uint64_t ticksMeasured = 0;     // probe and background ticks in the window
    double cpuUsPerTick = std::nan("");  // the delivering thread's, over those ticks
    Figures probe;
};

// The probe's recorder, and the background's ticks counted alongside, snapshot at the
// probe's first and last tick of the window. All written on the delivering thread.
struct Probe {
    explicit Probe(std::size_t window) : recorder(window, Nanoseconds{kProbeDelayMs} * 1'000'000) {}
    TickRecorder recorder;
    std::atomic<std::uint64_t> backgroundTicks{0};
    std::uint64_t backgroundAtFirst = 0, backgroundAtLast = 0;
    Nanoseconds processCpuAtFirst = 0, processCpuAtLast = 0;

    static void CALLBACK background(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        reinterpret_cast<Probe*>(user)->backgroundTicks.fetch_add(1, std::memory_order_relaxed);
    }
    static void CALLBACK probe(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        Probe& self = *reinterpret_cast<Probe*>(user);
        const std::size_t before = self.recorder.recorded();
        const std::uint64_t background = self.backgroundTicks.load(std::memory_order_relaxed);
        self.recorder.record();
        if (before == 0) {
            self.backgroundAtFirst = background;
            self.processCpuAtFirst = processCpuNow();
        }
        if (before + 1 == self.recorder.wanted()) {
            self.backgroundAtLast = background;
            self.processCpuAtLast = processCpuNow();
        }
    }

    static Nanoseconds processCpuNow() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return Nanoseconds{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    }
};

double msSince(Nanoseconds start) { return static_cast<double>(monotonicNow() - start) / 1e6; }

ScaleFigure measureService(std::size_t events, std::size_t window) {
    ScaleFigure figure;
    figure.events = events;
    auto probe = std::make_unique<Probe>(window);
    const auto user = reinterpret_cast<DWORD_PTR>(probe.get());
    std::vector<UINT> ids;
    const Nanoseconds setStart = monotonicNow();
    for (std::size_t i = 1; i < events; ++i) {
        const UINT delay = kBackgroundDelayMs + static_cast<UINT>(i % kBackgroundDelayMs);
        ids.push_back(timeSetEvent(delay, 0, &Probe::background, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    }
    figure.setAllMs = msSince(setStart);
    if (events > 1) std::this_thread::sleep_for(kBackgroundSettles);

    const Nanoseconds probeStart = monotonicNow();
    probe->recorder.setStart(probeStart);
    ids.push_back(timeSetEvent(kProbeDelayMs, 0, &Probe::probe, user, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS));
    figure.setAllMs += msSince(probeStart);
    probe->recorder.waitUntilDone();

    const Nanoseconds killStart = monotonicNow();
    for (const UINT id : ids) {
        if (id != 0) timeKillEvent(id);
    }
    figure.killAllMs = msSince(killStart);

    figure.probe = figuresOf(probe->recorder);
    if (const auto cpu = probe->recorder.cpu()) {
        figure.ticksMeasured = (window - 1) + (probe->backgroundAtLast - probe->backgroundAtFirst);
        figure.cpuUsPerTick = static_cast<double>(*cpu) / 1000.0 /
                              static_cast<double>(std::max<std::uint64_t>(1, figure.ticksMeasured));
    }
    return figure;
}

// One thread of the peer: sleeps until each due time start + k * delay, then ticks.
struct PeerThread {
    Probe* probe = nullptr;
    bool isProbe = false;
    Nanoseconds start = 0, delay = 0;
    const std::atomic<bool>* stop = nullptr;
    pthread_t thread{};

    static void* run(void* self) {
        auto& peer = *static_cast<PeerThread*>(self);
        platform::becomeTimingThread();
        for (Nanoseconds k = 1;; ++k) {
            sleepUntil(peer.start + k * peer.delay);
            if (peer.stop->load(std::memory_order_relaxed)) return nullptr;
            const auto user = reinterpret_cast<DWORD_PTR>(peer.probe);
            if (peer.isProbe) {
                Probe::probe(0, 0, user, 0, 0);
            } else {
                Probe::background(0, 0, user, 0, 0);
            }
        }
    }
};

ScaleFigure measurePeer(std::size_t events, std::size_t window) {
    ScaleFigure figure;
    figure.kind = "thread per event";
    figure.events = events;
    if (events > kMostPeerThreads) {
        figure.ran = false;
        return figure;
    }
    auto probe = std::make_unique<Probe>(window);
    std::atomic<bool> stop{false};
    std::vector<PeerThread> threads(events);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kPeerStack);
    std::vector<PeerThread*> running;
    running.reserve(events);
    const auto start = [&](PeerThread& peer, bool isProbe, UINT delayMs) {
        peer = {probe.get(), isProbe, monotonicNow(), Nanoseconds{delayMs} * 1'000'000, &stop, {}};
        if (isProbe) probe->recorder.setStart(peer.start);
        if (pthread_create(&peer.thread, &attributes, &PeerThread::run, &peer) != 0) return false;
        running.push_back(&peer);
        return true;
    };

    const Nanoseconds setStart = monotonicNow();
    bool all = true;
    for (std::size_t i = 1; all && i < events; ++i)
        all = start(threads[i], false, kBackgroundDelayMs + static_cast<UINT>(i % kBackgroundDelayMs));
    figure.setAllMs = msSince(setStart);
    if (all && events > 1) std::this_thread::sleep_for(kBackgroundSettles);
    const Nanoseconds probeStart = monotonicNow();
    all = all && start(threads[0], true, kProbeDelayMs);
    figure.setAllMs += msSince(probeStart);
    if (all) probe->recorder.waitUntilDone();

    const Nanoseconds killStart = monotonicNow();
    stop.store(true);
    for (PeerThread* peer : running) pthread_join(peer->thread, nullptr);
    figure.killAllMs = msSince(killStart);
    pthread_attr_destroy(&attributes);

    figure.ran = all && probe->recorder.completed();
    figure.probe = figuresOf(probe->recorder);
    if (figure.ran) {
        figure.ticksMeasured = (window - 1) + (probe->backgroundAtLast - probe->backgroundAtFirst);
        figure.cpuUsPerTick = static_cast<double>(probe->processCpuAtLast - probe->processCpuAtFirst) / 1000.0 /
                              static_cast<double>(std::max<std::uint64_t>(1, figure.ticksMeasured));
    }
    return figure;
}

}  // namespace

void runScale(const Schedule& schedule) {
    const std::size_t window = std::min<std::size_t>(schedule.ticks, 2000);
    std::vector<ScaleFigure> service, peer;
    for (const std::size_t events : kEventCounts) {
        service.push_back(measureService(events, window));
        peer.push_back(measurePeer(events, window));
    }

    std::cout << "## Scale: events alive on the service\n\n"
              << "| events | kind | set all ms | kill all ms | ticks measured | CPU us/tick | CPU x | to peer x | "
                 "probe median us | probe p99 us |\n|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t row = 0; row < service.size(); ++row) {
        for (const ScaleFigure* figure : {&service[row], &peer[row]}) {
            const std::vector<ScaleFigure>& kind = figure == &service[row] ? service : peer;
            // NaN without either figure.
            const double ratio = figure->cpuUsPerTick / kind.front().cpuUsPerTick;
            const double toPeer = figure->cpuUsPerTick / peer[row].cpuUsPerTick;
            std::cout << "| " << figure->events << " | " << figure->kind << " | ";
            if (!figure->ran) {
                std::cout << "n/a | n/a | n/a | n/a | n/a | n/a | n/a | n/a |\n";
                continue;
            }
            std::cout << fixed(figure->setAllMs, 3) << " | " << fixed(figure->killAllMs, 3) << " | "
                      << figure->ticksMeasured << " | " << fixed(figure->cpuUsPerTick, 2) << " | " << fixed(ratio, 2)
                      << " | " << fixed(toPeer, 2) << " | " << fixed(figure->probe.medianUs, 1) << " | "
                      << fixed(figure->probe.p99Us, 1) << " |\n";
        }
    }
    std::cout << "\nThe probe's " << window << " ticks. CPU: the service thread's, or for a thread per event the "
              << "process's. x: to 1 event of the same kind; to peer: to a thread per event for as many events.\n\n";
}

}  // namespace bench
