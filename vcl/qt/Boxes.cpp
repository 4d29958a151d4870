#include "Boxes.h"

#include "Backend.h"
#include "ControlWidget.h"

#include <vcl/Forms.h>

#include <platform/MessageBoxPresenter.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLayout>
#include <QMessageBox>
#include <QStyle>
#include <QThread>
#include <QWindow>

#include <algorithm>

namespace vcl::qt {
namespace {

// A box without an owner is transient for Qt's hidden leader window: a window manager
// would let it be minimised on its own, leaving the window it blocks looking active.
QWidget* BoxOwner() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (const TForm* main = ShowingMainForm()) return WidgetOf(*main);
    return nullptr;
}

// Qt sizes a box to its text and leaves its caption 50 pixels beside it, which a frame
// with an icon and three buttons cuts. A window manager, or Qt's own decoration on
// Wayland, draws the caption centred over the frame's whole width, in a face about half
// as high as the title bar (bold, as most window managers draw it), beside the frame's
// buttons on one side: so the caption shows whole in a box as wide as the caption and
// the buttons' room on either side, about six title bars in all. The bar is as high as
// the frame's top once the window has a frame (Qt's decoration from the start, a window
// manager's only once it frames the window), else the style's title bar.
int CaptionWidth(QMessageBox& box) {
    const int styleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int bar = std::max(styleBar, box.windowHandle() ? box.windowHandle()->frameMargins().top() : 0);
    QFont font = QApplication::font();
    font.setBold(true);
    if (QFontInfo(font).pixelSize() < bar / 2) font.setPixelSize(bar / 2);
    return QFontMetrics(font).horizontalAdvance(box.windowTitle()) + 6 * bar;
}

// Keeps the box as wide as its caption needs: before it shows, in the bar that can be
// known then, and again once it shows in its frame, whose bar may be higher.
class TCaptionRoom final : public QObject {
public:
    explicit TCaptionRoom(QMessageBox& box) : QObject(&box), FBox(box) {
        Fit();
        box.installEventFilter(this);
    }

protected:
    // A window manager frames the window, and Qt makes its own decoration, only once the
    // window shows; the window is exposed with its frame.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &FBox && event->type() == QEvent::Show && FBox.windowHandle())
            FBox.windowHandle()->installEventFilter(this);
        if (event->type() == QEvent::Expose) Fit();
        return false;
    }

private:
    // The box fits itself to its layout as it shows, and again when its text is set: a
    // row as wide as the caption needs widens it. The buttons' row spans the whole box.
    void Fit() {
        auto* buttons = FBox.findChild<QDialogButtonBox*>();
        if (!buttons) return;
        const QMargins margins = FBox.layout()->contentsMargins();
        const int width = CaptionWidth(FBox) - margins.left() - margins.right();
        if (width <= buttons->minimumWidth()) return;
        buttons->setMinimumWidth(width);
        if (FBox.isVisible()) FBox.setText(FBox.text());
    }

    QMessageBox& FBox;
};

}  // namespace

int ShowModalBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return platform::presentOnStandardError(owner, text, caption, type);
    const QMessageBox::Icon icon =
        (type & MB_ICONMASK) == MB_ICONERROR ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromUtf8(caption ? caption : ""), QString::fromUtf8(text ? text : ""),
                    QMessageBox::Ok, BoxOwner());
    box.setTextFormat(Qt::PlainText);
    new TCaptionRoom(box);
    box.exec();
    return IDOK;
}

}  // namespace vcl::qt
