#include "Boxes.h"

#include "Backend.h"
#include "ControlWidget.h"

#include <vcl/Forms.h>

#include <platform/MessageBoxPresenter.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>
#include <QStyle>
#include <QThread>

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
// with an icon and three buttons cuts. Window managers draw the caption in a bold face
// of about the application's size; the icon, the buttons and the padding around them
// take about five title bars' heights.
int CaptionWidth(const QMessageBox& box) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(box.windowTitle()) +
           5 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
}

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
    // The box fits itself to its layout when it shows: a row as wide as the caption
    // needs widens it. The buttons' row spans the whole box.
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        const QMargins margins = box.layout()->contentsMargins();
        buttons->setMinimumWidth(CaptionWidth(box) - margins.left() - margins.right());
    }
    box.exec();
    return IDOK;
}

}  // namespace vcl::qt
