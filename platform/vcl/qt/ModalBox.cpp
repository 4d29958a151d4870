/*
 * Shows a message as a modal Qt box on the application's thread, and falls back to standard error
 * when there is no application or another thread calls.
 */
#include "ModalBox.h"

#include <platform/MessageBoxPresenter.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

namespace vcl {

int ShowModalBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return platform::presentOnStandardError(owner, text, caption, type);
    // The icon is a field within type, so it is masked before comparing: MB_OK | MB_ICONERROR
    // still gives Critical.
    const QMessageBox::Icon icon =
        (type & MB_ICONMASK) == MB_ICONERROR ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromUtf8(caption ? caption : ""), QString::fromUtf8(text ? text : ""),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

}  // namespace vcl
