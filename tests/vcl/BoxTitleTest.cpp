// The Qt backend's boxes where Qt draws the frame itself: as a Wayland client on a
// compositor that leaves the decoration to its clients (Weston), the title of each box
// shows whole in Qt's own decoration. Run on a headless Weston (tests/program), at the
// scale it is given.
//
// Qt's decoration (its "bradient" plugin, Qt's default) has a title bar of 30 pixels
// and a border of 3; it centres the title over the frame's whole width by the title's
// width in the application's font, draws it in a face of 14 pixels, and clips it to
// the bar between its icon (5 pixels in, 22 wide, where the window has one) and its
// three buttons (18 pixels each, 5 apart, 8 from the right edge, 5 clear of the title).
#include <GuiSupport.h>
#include <platform/MessageBoxPresenter.h>

#include "Boxes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

using BoxTitleTest = test::GuiTest;

struct Title {
    int left, right;          // where the decoration draws it, in the frame
    int clipLeft, clipRight;  // where it clips it
    int frameWidth;
    qreal deviceRatio;        // the window's device pixels to its pixels
};

// The title of the next box as Qt's decoration draws it, once the box shows; then the
// box is dismissed. In the decoration's own pixels: the window's where the compositor
// scales its output (the decoration scales with the window), the device's where Qt
// scales the screen's pixels itself (the decoration keeps its size in them). Where the
// title's width is laid out then depends on the font's resolution: it is taken either
// way, the worse of the two on each side.
void measureNextTitle(Title& title, int& barHeight) {
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &title, &barHeight] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        const int frameTop = box->windowHandle()->frameMargins().top();
        const qreal ratio = frameTop == 30 ? 1.0 : box->windowHandle()->devicePixelRatio();
        barHeight = qRound(frameTop * ratio);
        const int width = qRound(box->width() * ratio) + 2 * 3;
        const QString text = box->windowTitle();
        const int laidOut = QFontMetrics(QApplication::font()).horizontalAdvance(text);
        QFont drawn = QApplication::font();
        drawn.setPixelSize(14);
        const bool icon = !box->windowIcon().isNull();
        title = {(width - qRound(laidOut * ratio)) / 2, (width - laidOut) / 2 + QFontMetrics(drawn).horizontalAdvance(text),
                 3 + 5 + (icon ? 22 + 5 : 0), width - 3 * 18 - 2 * 5 - 8 - 5, width,
                 box->windowHandle()->devicePixelRatio()};
        box->button(QMessageBox::Ok)->click();
        poll->deleteLater();
    });
    poll->start(10);
}

TEST_F(BoxTitleTest, EveryBoxsTitleShowsWholeInQtsOwnDecoration) {
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    platform::setMessageBoxPresenter(&vcl::qt::ShowModalBox);
    const std::string titles[] = {"TMMTimer Error", String(Application->Title), "A caption far longer than its text"};
    for (const std::string& caption : titles) {
        SCOPED_TRACE(caption);
        Title title{};
        int barHeight = 0;
        measureNextTitle(title, barHeight);
        MessageBoxA(nullptr, "no", caption.c_str(), MB_OK | MB_ICONERROR);
        ASSERT_EQ(barHeight, 30) << "not Qt's own decoration";
        EXPECT_GE(title.left, title.clipLeft) << "in a frame of " << title.frameWidth;
        EXPECT_LE(title.right, title.clipRight) << "in a frame of " << title.frameWidth;
        std::printf("%s, at a device pixel ratio of %g: frame %d wide, the title at %d..%d within %d..%d\n",
                    caption.c_str(), title.deviceRatio, title.frameWidth, title.left, title.right, title.clipLeft,
                    title.clipRight);
    }
}

}  // namespace
