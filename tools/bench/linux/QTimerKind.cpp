// The peer: the timer a Qt user would pick, a precise QTimer on an event-loop thread,
// with Qt's own event dispatcher and the thread's default timer slack.
#include "Kinds.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <limits>

namespace bench {

namespace {

class TickThread final : public QThread {
public:
    TickThread(const Schedule& schedule, TickRecorder& recorder)
        : schedule_(schedule), recorder_(recorder) {}

    void waitUntilStarted() { started_.wait(false, std::memory_order_acquire); }

private:
    void run() override {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(static_cast<int>(schedule_.delayMs));
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { recorder_.record(); });
        // QTimer fixes its start inside start(), on this thread.
        const Nanoseconds start = monotonicNow();
        recorder_.setStart(start);
        timer.start();
        recorder_.setStartCallTook(monotonicNow() - start);
        started_.store(true, std::memory_order_release);
        started_.notify_one();
        exec();
    }

    const Schedule& schedule_;
    TickRecorder& recorder_;
    std::atomic<bool> started_{false};  // the recorder has its start
};

}  // namespace

std::string runQTimer(const Schedule& schedule, TickRecorder& recorder) {
    if (schedule.delayMs > static_cast<UINT>(std::numeric_limits<int>::max())) {
        return "the delay is too long for QTimer";
    }
    // Qt's event loops want an application object; this one lives for this kind only.
    static char name[] = "mmtimer-bench";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    const QCoreApplication application(argc, argv);

    TickThread thread(schedule, recorder);
    thread.start();
    thread.waitUntilStarted();
    recorder.waitUntilDone();
    recorder.settle();
    thread.quit();
    thread.wait();
    return {};
}

}  // namespace bench
