// The hand-over's waker on Qt: a posted event wakes the window's thread, a precise
// timer ticks the frames. The hand-over paces itself (HandOver.h).
#include "Backend.h"
#include "HandOver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace vcl {
namespace qt {
namespace {

const QEvent::Type kWakeUp = static_cast<QEvent::Type>(QEvent::registerEventType());

class TQtWaker : public QObject, public THandOverWaker {
public:
    TQtWaker() {
        FFrameTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FFrameTimer, &QTimer::timeout, this, [] { THandOver::Instance().FrameEnded(); });
    }

    // Qt takes posted events for a destroyed receiver back itself; it refuses none.
    bool PostWakeUp() override {
        QCoreApplication::postEvent(this, new QEvent(kWakeUp));
        return true;
    }

    // Starting a running timer again gives it the new period.
    bool StartFrameTimer(std::chrono::milliseconds period) noexcept override {
        FFrameTimer.start(static_cast<int>(period.count()));
        return true;
    }

    void StopFrameTimer() noexcept override { FFrameTimer.stop(); }

    bool event(QEvent* event) override {
        if (event->type() != kWakeUp) return QObject::event(event);
        THandOver::Instance().WokenUp();
        return true;
    }

private:
    QTimer FFrameTimer;
};

}  // namespace
}  // namespace qt

std::unique_ptr<THandOverWaker> MakeHandOverWaker() { return std::make_unique<qt::TQtWaker>(); }

}  // namespace vcl
