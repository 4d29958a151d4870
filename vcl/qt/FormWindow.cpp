#include "FormWindow.h"

#include "Backend.h"
#include "ControlWidget.h"
#include "Desktop.h"
#include "FormState.h"
#include "Layout.h"

#include <QCloseEvent>

namespace vcl::qt {

void TFormWindow::FitOuterSize() {
    FFrame = FrameMargins();
    const TBounds outer = ScaledBounds(FForm, ScreenPixelsPerInch(), FForm.PixelsPerInch);
    const QSize designed(outer.Width - FFrame.left() - FFrame.right(), outer.Height - FFrame.top() - FFrame.bottom());
    ResizeFitted(designed.expandedTo(ControlsExtent()));
}

void TFormWindow::GrowToShowControls() {
    const QSize grown = size().expandedTo(ControlsExtent());
    if (grown == size()) return;
    if (KeepsFittedSize())
        ResizeFitted(grown);
    else
        resize(grown);
}

QSize TFormWindow::ControlsExtent() const {
    QSize extent;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
    const TMargin margin = DesignMargin(FForm, ScreenPixelsPerInch());
    return extent.isEmpty() ? extent : extent + QSize(margin.Right, margin.Bottom);
}

void TFormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    FormClosed(FForm);
}

bool TFormWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WinIdChange:
        // A window manager adds its frame only once the window is mapped, and takes it
        // off a maximised or full-screen window, whose size is then its own.
        if (isWindow() && TFormState::Loaded(FForm) && FrameMargins() != FFrame && KeepsFittedSize()) FitOuterSize();
        break;
    default:
        break;
    }
    return handled;
}

QMargins TFormWindow::FrameMargins() const {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Qt gives a window its new size before the events that tell of the change, so a
// window that the window manager maximises has left its fitted size by the time the
// frame it takes off shows.
bool TFormWindow::KeepsFittedSize() const {
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) && size() == FFitted;
}

void TFormWindow::ResizeFitted(const QSize& client) {
    FFitted = client;
    if (size() != client) resize(client);
}

TFormWindow& WindowOf(const TForm& form) { return *WidgetAs<TFormWindow>(form); }

}  // namespace vcl::qt
