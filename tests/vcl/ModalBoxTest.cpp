// The Qt backend's presenter of MessageBoxA: a modal box until it is dismissed, which
// belongs to a window and is as wide as its texts need.
#include "TestForm.h"
#include "Boxes.h"

#include <QtSupport.h>
#include <platform/MessageBoxPresenter.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

using ModalBoxTest = test::GuiTest;

struct ShownBox {
    std::string title, text;
    QMessageBox::Icon icon;
    int buttons;
    bool modal;
    QWidget* owner;            // its parent widget
    QWindow* transientParent;  // the window that the window manager keeps it with
    Qt::WindowFlags flags;
    int width;
    bool wholeText;  // the text's line fits the box's label
};

// Dismisses the next modal message box with its OK button once it shows.
void dismissNextBox(ShownBox& shown) {
    auto* poll = new QTimer(QCoreApplication::instance());  // goes with the application at the latest
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        shown = {box->windowTitle().toStdString(),
                 box->text().toStdString(),
                 box->icon(),
                 static_cast<int>(box->buttons().size()),
                 box->isModal(),
                 box->parentWidget(),
                 box->windowHandle() ? box->windowHandle()->transientParent() : nullptr,
                 box->windowFlags(),
                 box->width(),
                 label && label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width()};
        box->button(QMessageBox::Ok)->click();
        poll->deleteLater();
    });
    poll->start(10);
}

ShownBox showBox(const char* text, const char* caption, UINT type = MB_OK) {
    platform::setMessageBoxPresenter(&vcl::qt::ShowModalBox);
    ShownBox shown{};
    dismissNextBox(shown);
    EXPECT_EQ(MessageBoxA(nullptr, text, caption, type), IDOK);
    return shown;
}

TEST_F(ModalBoxTest, TheQtPresenterShowsAModalBoxUntilItIsDismissed) {
    const ShownBox shown = showBox("fails to create timer event", "TMMTimer Error");
    EXPECT_EQ(shown.title, "TMMTimer Error");
    EXPECT_EQ(shown.text, "fails to create timer event");
    EXPECT_EQ(shown.icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown.buttons, 1);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.owner, nullptr) << "no window shows yet";

    ShownBox error{};
    dismissNextBox(error);
    Exception e("<b>not bold</b>");
    Application->ShowException(&e);
    EXPECT_EQ(error.title, Application->Title);
    EXPECT_EQ(error.text, "<b>not bold</b>.");  // as plain text
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.buttons, 1);
}

// A box that a window manager would let the user minimise on its own leaves the
// window it blocks looking active but deaf: the box goes with a window instead.
TEST_F(ModalBoxTest, ABoxBelongsToTheActiveWindowOrElseTheMainFormAndHasNoMinimiseButton) {
    TTestForm* first = nullptr;
    TTestForm* second = nullptr;
    Application->CreateForm(&first);
    Application->CreateForm(&second);
    QWidget* const main = test::widget(first);
    QWidget* const other = test::widget(second);
    main->show();
    other->show();
    auto expectOwnedBy = [](QWidget* owner) {
        const ShownBox shown = showBox("fails to create timer event", "TMMTimer Error");
        EXPECT_EQ(shown.owner, owner);
        EXPECT_EQ(shown.transientParent, owner->windowHandle());
        EXPECT_TRUE(shown.modal);
        EXPECT_FALSE(shown.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    };
    for (QWidget* active : {main, other}) {
        SCOPED_TRACE(active == main ? "the main form active" : "another form active");
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        expectOwnedBy(active);
    }
    other->hide();  // leaves no window active
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    SCOPED_TRACE("none active");
    expectOwnedBy(main);
}

// Qt leaves 50 pixels beside a caption, which a frame with an icon and three buttons
// cuts ("TMMT... r Error" under openbox).
TEST_F(ModalBoxTest, ABoxIsAsWideAsItsCaptionAndItsTextNeed) {
    const std::pair<const char*, const char*> cases[] = {
        {"TMMTimer Error", "fails to create timer event"},
        {"A caption far longer than the text of its box", "no"},
        {"x", "A text far longer than the caption of its box, and longer still"}};
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    for (const auto& [caption, text] : cases) {
        const ShownBox shown = showBox(text, caption);
        EXPECT_GE(shown.width, QFontMetrics(bold).horizontalAdvance(caption) + 5 * titleBar) << caption;
        EXPECT_TRUE(shown.wholeText) << text;
    }
}

}  // namespace
