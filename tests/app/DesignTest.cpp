// The window's design as realised on the offscreen platform (96 dpi, a frame of 2
// pixels): classes, scaled geometry, texts, the read-only counter, the labels and the
// tab order. Leaves a picture of the window in the build tree.
#include "GuiSupport.h"

#include <Unit1.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

using test::widget;

class DesignTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_EQ(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), 96);
        Application->CreateForm(&Form1);
        Form1->Show();
        widget(Form1)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget(Form1)));
    }
    void TearDown() override {
        Application->DestroyComponents();
        Form1 = nullptr;
        GuiTest::TearDown();
    }
};

struct Control {
    TControl* control;
    const char* qtClass;
    QRect geometry;  // the design's, times 96 / 120
    const char* text;
};

TEST_F(DesignTest, EveryControlHasItsClassPlaceAndText) {
    EXPECT_EQ(widget(Form1)->windowTitle(), "Form1");
    EXPECT_EQ(widget(Form1)->frameGeometry(), QRect(342, 168, 150, 142));

    const Control controls[] = {
        {Form1->EditCounter, "QLineEdit", QRect(64, 6, 71, 19), "0"},
        {Form1->Button1, "QPushButton", QRect(6, 90, 60, 20), "Enable"},
        {Form1->Button2, "QPushButton", QRect(77, 90, 60, 20), "Disable"},
        {Form1->Label1, "QLabel", QRect(19, 6, 39, 20), "Counter"},
        {Form1->EditInterval, "QLineEdit", QRect(64, 38, 71, 19), "10"},
        {Form1->Label2, "QLabel", QRect(26, 38, 33, 20), "Delay"},
        {Form1->EditResolution, "QLineEdit", QRect(64, 64, 71, 19), "5"},
        {Form1->Label3, "QLabel", QRect(0, 64, 58, 20), "Resolution"},
    };
    ASSERT_EQ(Form1->ComponentCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const Control& c = controls[i];
        QWidget* const w = widget(c.control);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Form1->Components(i), c.control);  // in the declared order
        EXPECT_TRUE(w->inherits(c.qtClass));
        EXPECT_EQ(w->geometry(), c.geometry);
        EXPECT_TRUE(w->isVisible());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(edit->text(), c.text);
            EXPECT_EQ(edit->isReadOnly(), c.control == Form1->EditCounter);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text(), c.text);
        }
    }
    EXPECT_EQ(dynamic_cast<TEdit*>(static_cast<TComponent*>(Form1->EditCounter)), Form1->EditCounter);
    EXPECT_EQ(widget(Form1)->font().pixelSize(), 10);  // 13 pixels at 120 dpi

    const QString picture = QStringLiteral(MMTIMER_SCREENSHOT);
    QDir().mkpath(QFileInfo(picture).path());
    EXPECT_TRUE(widget(Form1)->grab().save(picture));
}

// The widest value that the counter holds, with the cursor at either end: the field
// never scrolls, so the whole of it is in view.
TEST_F(DesignTest, TheWidestCounterValueShowsWhole) {
    Form1->EditCounter->Text = "-2147483648";
    auto* edit = static_cast<QLineEdit*>(widget(Form1->EditCounter));
    edit->setFocus();
    auto cursorAfter = [edit](Qt::Key key) {
        QTest::keyClick(edit, key);
        edit->repaint();  // the field scrolls to its cursor as it paints
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int home = cursorAfter(Qt::Key_Home);
    const int end = cursorAfter(Qt::Key_End);
    EXPECT_EQ(end - home, edit->fontMetrics().horizontalAdvance(edit->text()))
        << "in a field of " << edit->width() << " px (" << QFontInfo(edit->font()).family().toStdString() << ", "
        << QFontInfo(edit->font()).pixelSize() << " px)";
    EXPECT_EQ(cursorAfter(Qt::Key_Home), home);
}

TEST_F(DesignTest, TabRunsCounterEnableDisableDelayResolution) {
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected{
        widget(Form1->EditCounter),  widget(Form1->Button1),        widget(Form1->Button2),
        widget(Form1->EditInterval), widget(Form1->EditResolution), widget(Form1->EditCounter)};
    EXPECT_EQ(visited, expected);
}

TEST_F(DesignTest, TheUserCannotEditTheCounter) {
    QTest::keyClicks(widget(Form1->EditCounter), "12");
    EXPECT_EQ(Form1->EditCounter->Text, "0");
    QTest::keyClicks(widget(Form1->EditInterval), "0");
    EXPECT_EQ(Form1->EditInterval->Text, "100");
}

}  // namespace
