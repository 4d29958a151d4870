// The scale section's epoll loop: one thread, one timerfd per event (CLOCK_MONOTONIC, as
// monotonicNow() reads), all in one epoll set. Each timer is armed on the absolute due
// time of its event's next tick, start + k x delay, and re-armed to the next once it has
// ticked, so that it cannot drift; each wake-up reads the expirations of the fds that
// are ready and ticks them. A tick that fell due while the thread was behind makes its
// fd ready at once when re-armed, so none is lost, as with the heap.
#include "linux/DeadlineTicks.h"
#include "linux/ScalePeers.h"

#include <platform/TimingThread.h>

#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bench {

namespace {

constexpr int kReadyAtOnce = 1024;  // fds that one epoll_wait returns at most
constexpr int kStopCheckMs = 100;   // the loop sees a stop at least this often
constexpr rlim_t kFilesBeside = 64;  // what the process has open besides the timers

// Raises the soft limit on open files so that so many more fit, as far as the hard
// limit lets it, for as long as it lives; a process starts with 1,024 on many systems.
class OpenFilesRoom {
public:
    explicit OpenFilesRoom(std::size_t files) {
        if (getrlimit(RLIMIT_NOFILE, &old_) != 0) return;
        const rlim_t wanted = static_cast<rlim_t>(files) + kFilesBeside;
        if (old_.rlim_cur == RLIM_INFINITY || old_.rlim_cur >= wanted) return;
        rlimit raised = old_;
        raised.rlim_cur = old_.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, old_.rlim_max);
        raised_ = setrlimit(RLIMIT_NOFILE, &raised) == 0;
    }
    ~OpenFilesRoom() {
        if (raised_) setrlimit(RLIMIT_NOFILE, &old_);
    }
    OpenFilesRoom(const OpenFilesRoom&) = delete;
    OpenFilesRoom& operator=(const OpenFilesRoom&) = delete;

    // Why so many files would not open, for a timerfd_create that failed with EMFILE.
    static std::string tooMany(std::size_t files) {
        rlimit now{};
        getrlimit(RLIMIT_NOFILE, &now);
        return std::to_string(files) + " timerfds do not fit in the " + std::to_string(now.rlim_cur) +
               " open files that the process may have (RLIMIT_NOFILE; hard limit " + std::to_string(now.rlim_max) +
               ")";
    }

private:
    rlimit old_{};
    bool raised_ = false;
};

bool armAt(int timer, Nanoseconds due) {
    const itimerspec next{{0, 0}, toTimespec(due)};
    return timerfd_settime(timer, TFD_TIMER_ABSTIME, &next, nullptr) == 0;
}

struct EpollLoop {
    ScaleRun* run = nullptr;
    int epoll = -1;
    std::vector<int> timers;  // event i's is timers[i]
    std::atomic<bool> stop{false};

    static void* body(void* self) {
        auto& loop = *static_cast<EpollLoop*>(self);
        platform::becomeTimingThread();
        std::vector<ScaleEvent>& events = loop.run->events();
        std::vector<epoll_event> ready(kReadyAtOnce);
        while (!loop.stop.load(std::memory_order_relaxed)) {
            const int count = epoll_wait(loop.epoll, ready.data(), kReadyAtOnce, kStopCheckMs);
            if (count < 0 && errno != EINTR) return nullptr;  // the run then goes unmeasured
            for (int i = 0; i < count; ++i) {
                const auto index = static_cast<std::size_t>(ready[static_cast<std::size_t>(i)].data.u64);
                ScaleEvent& event = events[index];
                std::uint64_t expirations = 0;
                if (read(loop.timers[index], &expirations, sizeof expirations) != sizeof expirations) continue;
                for (; expirations > 0; --expirations) ScaleRun::tick(event);
                armAt(loop.timers[index], event.due(event.ticks.load(std::memory_order_relaxed) + 1));
            }
        }
        return nullptr;
    }
};

// Sets each event's timer and adds it to the set; an empty string, or why not.
std::string setAll(EpollLoop& loop) {
    std::vector<ScaleEvent>& events = loop.run->events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (timer < 0) {
            return errno == EMFILE ? OpenFilesRoom::tooMany(events.size())
                                   : std::string("timerfd_create: ") + std::strerror(errno);
        }
        loop.timers.push_back(timer);
        ScaleEvent& event = events[i];
        event.start = monotonicNow();
        epoll_event interest{};
        interest.events = EPOLLIN;
        interest.data.u64 = i;
        if (!armAt(timer, event.due(1))) return std::string("timerfd_settime: ") + std::strerror(errno);
        if (epoll_ctl(loop.epoll, EPOLL_CTL_ADD, timer, &interest) != 0)
            return std::string("epoll_ctl: ") + std::strerror(errno);
    }
    return {};
}

}  // namespace

ScaleFigure measureEpoll(std::size_t events, UINT delayMs, Nanoseconds window) {
    ScaleFigure figure{"epoll", events, delayMs};
    const OpenFilesRoom room(events);
    ScaleRun run(events, delayMs, window);
    EpollLoop loop{&run, epoll_create1(EPOLL_CLOEXEC), {}, {}};
    if (loop.epoll < 0) {
        figure.whyNot = std::string("epoll_create1: ") + std::strerror(errno);
        return figure;
    }
    loop.timers.reserve(events);
    const Nanoseconds setStart = monotonicNow();
    figure.whyNot = setAll(loop);
    figure.setAllMs = msSince(setStart);
    pthread_t thread{};
    const bool started = figure.whyNot.empty() && startTickingThread(thread, &EpollLoop::body, &loop);
    measureThenKill(figure, run, started, [&] {
        loop.stop.store(true);
        if (started) pthread_join(thread, nullptr);
        for (const int timer : loop.timers) close(timer);
        close(loop.epoll);
    });
    return figure;
}

}  // namespace bench
