// The hand-over's waker on Qt: a posted event wakes the window's thread, a precise
// single-shot timer ends a frame.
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
        FFrameTimer.setSingleShot(true);
        FFrameTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FFrameTimer, &QTimer::timeout, this, [] { THandOver::Instance().FrameEnded(); });
    }

    // Qt takes posted events for a destroyed receiver back itself; it refuses none.
    bool PostWakeUp() override {
        QCoreApplication::postEvent(this, new QEvent(kWakeUp));
        return true;
    }

    bool StartFrameTimer(std::chrono::milliseconds wait) noexcept override {
        FFrameTimer.start(static_cast<int>(wait.count()));
        return true;
    }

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
