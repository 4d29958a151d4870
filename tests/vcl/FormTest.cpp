// The test form: its design loaded, bound, realised at the screen's density, and
// driven by mouse and keyboard.
#include "GuiSupport.h"
#include "TestForm.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <map>
#include <memory>

namespace {

using test::widget;

class FormTest : public test::GuiTest {
protected:
    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>(nullptr);
    QWidget* window() const { return widget(form.get()); }

    void showActive() {
        form->Show();
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
};

TEST_F(FormTest, BindsEveryFieldToItsControlAndAppliesTheDesign) {
    const std::pair<TComponent*, const char*> fields[] = {
        {form->LabelName, "LabelName"}, {form->EditName, "EditName"}, {form->EditEcho, "EditEcho"},
        {form->ButtonGreet, "ButtonGreet"}, {form->ButtonFail, "ButtonFail"}};
    ASSERT_EQ(form->ComponentCount(), 5);
    for (const auto& [field, name] : fields) {
        EXPECT_EQ(field, form->FindComponent(name)) << name;
        EXPECT_EQ(field->Owner(), form.get());
        EXPECT_EQ(static_cast<TControl*>(field)->Parent(), form.get());
    }
    EXPECT_EQ(form->Name, "TestForm");
    EXPECT_EQ(form->Caption, "Test 'form' of the library");
    EXPECT_EQ(window()->windowTitle(), "Test 'form' of the library");
    EXPECT_EQ(form->Color, clBtnFace);
    EXPECT_EQ(form->PixelsPerInch, 120);
    EXPECT_EQ(form->TextHeight, 18);
    EXPECT_EQ(form->OldCreateOrder, false);
    EXPECT_EQ(form->Font->Name, "MS Sans Serif");
    EXPECT_EQ(form->Font->Height, -15);
    EXPECT_EQ(form->Font->Color, clWindowText);
    EXPECT_EQ(form->Font->Charset, DEFAULT_CHARSET);
    EXPECT_EQ(form->Font->Style, TFontStyles{});
    EXPECT_EQ(form->Left, 100);
    EXPECT_EQ(form->Width, 240);

    EXPECT_EQ(form->LabelName->Caption, "Name");
    EXPECT_EQ(form->LabelName->Alignment, taRightJustify);
    EXPECT_EQ(form->LabelName->AutoSize, false);
    EXPECT_EQ(form->LabelName->Layout, tlCenter);
    EXPECT_EQ(static_cast<QLabel*>(widget(form->LabelName))->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(widget(form->LabelName)->focusPolicy(), Qt::NoFocus);

    EXPECT_EQ(form->EditName->Text, "World");
    EXPECT_EQ(form->EditName->ReadOnly, false);
    EXPECT_EQ(form->EditEcho->ReadOnly, true);
    EXPECT_TRUE(static_cast<QLineEdit*>(widget(form->EditEcho))->isReadOnly());
    EXPECT_EQ(form->EditEcho->TabOrder, 0);
    EXPECT_EQ(form->ButtonGreet->TabOrder, 1);
    EXPECT_EQ(form->ButtonGreet->Caption, "&Greet");
    EXPECT_TRUE(form->ButtonGreet->OnClick);
    EXPECT_EQ(form->ButtonGreet->Height, 30);
}

TEST_F(FormTest, EditTextIsWhatTheEditShows) {
    QTest::keyClicks(widget(form->EditName), "!");
    EXPECT_EQ(form->EditName->Text, "World!");
    form->EditName->Text = IntToStr(StrToIntDef(form->EditEcho->Text, 41) + 1);
    EXPECT_EQ(static_cast<QLineEdit*>(widget(form->EditName))->text(), "42");
    form->EditEcho->Text = form->EditName->Text;  // copies the text, not the property
    EXPECT_EQ(form->EditEcho->Text, "42");
}

struct Geometry {
    QRect frame;  // the window's outer rectangle
    std::map<const char*, QRect> controls;
    int fontPixels;
};

// The design at 120 dpi, realised on screens of two densities. The offscreen
// platform draws a frame of 2 pixels on every side.
const std::map<int, Geometry> kRealised = {
    {96, {QRect(80, 40, 192, 120),
          {{"LabelName", QRect(8, 8, 48, 20)}, {"EditName", QRect(64, 8, 112, 20)},
           {"EditEcho", QRect(64, 36, 112, 20)}, {"ButtonGreet", QRect(8, 68, 80, 24)},
           {"ButtonFail", QRect(96, 68, 80, 24)}},
          12}},
    {144, {QRect(120, 60, 288, 180),
           {{"LabelName", QRect(12, 12, 72, 30)}, {"EditName", QRect(96, 12, 168, 30)},
            {"EditEcho", QRect(96, 54, 168, 30)}, {"ButtonGreet", QRect(12, 102, 120, 36)},
            {"ButtonFail", QRect(144, 102, 120, 36)}},
           18}},
};

TEST_F(FormTest, ScalesTheDesignByTheScreensDensityWithTheFrameInTheOuterSize) {
    const int density = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    ASSERT_TRUE(kRealised.count(density)) << "no expectation for " << density << " dpi";
    const Geometry& expected = kRealised.at(density);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    EXPECT_EQ(window()->frameGeometry(), expected.frame);
    for (const auto& [name, rect] : expected.controls)
        EXPECT_EQ(widget(static_cast<TControl*>(form->FindComponent(name)))->geometry(), rect) << name;
    EXPECT_EQ(window()->font().pixelSize(), expected.fontPixels);
    EXPECT_EQ(widget(form->ButtonGreet)->font().pixelSize(), expected.fontPixels);  // inherited

    // A change after loading is realised at once, in design pixels, and a control's
    // change leaves the window where the user put it.
    window()->move(300, 200);
    form->ButtonFail->Left = 130;
    EXPECT_EQ(widget(form->ButtonFail)->x(), qRound(130 * density / 120.0));
    EXPECT_EQ(window()->pos(), QPoint(300, 200));
}

TEST_F(FormTest, KeepsEveryControlWholeWhenTheDesignIsTooSmallForTheFrame) {
    form->Height = 60;  // less than the buttons' bottom edge
    form->Width = 100;
    const QRect fail = widget(form->ButtonFail)->geometry();
    EXPECT_GE(window()->width(), fail.right() + 1);
    EXPECT_GE(window()->height(), fail.bottom() + 1);
}

// Fontconfig does not look where Debian's fonts-wine keeps the design's face.
TEST_F(FormTest, ShowsTheDesignsFaceFromWinesFonts) {
    EXPECT_EQ(QFontInfo(window()->font()).family().toStdString(), "MS Sans Serif") << "is fonts-wine installed?";
    EXPECT_TRUE(test::captionFits(*static_cast<QLabel*>(widget(form->LabelName))));
}

TEST_F(FormTest, AFaceTheDesktopLacksHasAStandInThatKeepsEveryCaptionWhole) {
    const int density = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    ASSERT_TRUE(kRealised.count(density)) << "no expectation for " << density << " dpi";
    const auto& label = *static_cast<QLabel*>(widget(form->LabelName));
    form->LabelName->Caption = "Full name";  // wider than the label at the design's size
    form->Font->Name = "No Such Face";

    const QFont font = window()->font();
    EXPECT_EQ(QFontInfo(font).family().toStdString(),
              QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family().toStdString());
    EXPECT_LT(font.pixelSize(), kRealised.at(density).fontPixels) << "nothing was fitted";
    EXPECT_TRUE(test::captionFits(label));
    QFont larger = font;
    larger.setPixelSize(font.pixelSize() + 1);
    EXPECT_FALSE(test::captionFits(label, larger)) << "not the largest size that fits";
}

TEST_F(FormTest, TakesItsColoursFromThePalette) {
    const QPalette desktop = QApplication::palette();
    EXPECT_EQ(window()->palette().color(QPalette::Window), desktop.color(QPalette::Button));
    EXPECT_EQ(window()->palette().color(QPalette::WindowText), desktop.color(QPalette::WindowText));
    EXPECT_EQ(widget(form->EditName)->palette().color(QPalette::Text), desktop.color(QPalette::WindowText));
}

TEST_F(FormTest, TabFollowsTabOrderAndSkipsTheLabel) {
    showActive();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected{widget(form->EditEcho), widget(form->ButtonGreet),
                                         widget(form->EditName), widget(form->ButtonFail),
                                         widget(form->EditEcho)};
    EXPECT_EQ(visited, expected);
}

TEST_F(FormTest, AButtonClicksByMouseAndBySpaceOrEnterWhileItHasTheFocus) {
    showActive();
    QTest::mouseClick(widget(form->ButtonGreet), Qt::LeftButton);
    EXPECT_EQ(form->Greetings, 1);
    EXPECT_EQ(form->LastSender, form->ButtonGreet);
    EXPECT_EQ(form->EditEcho->Text, "Hello, World");

    widget(form->ButtonGreet)->setFocus();
    int greetings = 1;
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(form->Greetings, ++greetings) << key;
    }
    // Keys go to the control that has the focus, not to every button.
    widget(form->EditName)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form->Greetings, greetings);
    EXPECT_TRUE(test::takeBoxes().empty());
}

TEST_F(FormTest, AThrowingHandlerIsShownAndClicksGoOn) {
    showActive();
    QTest::mouseClick(widget(form->ButtonFail), Qt::LeftButton);
    const String title = Application->Title;
    EXPECT_EQ(test::takeBoxes(), (std::vector<test::Box>{{"no greeting today.", title, MB_OK | MB_ICONERROR}}));
    QTest::mouseClick(widget(form->ButtonGreet), Qt::LeftButton);
    EXPECT_EQ(form->Greetings, 1);
}

struct DesignFault {
    const char* className;
    const char* message;
};

void PrintTo(const DesignFault& fault, std::ostream* out) { *out << fault.className; }

class DesignFaultTest : public test::GuiTest, public ::testing::WithParamInterface<DesignFault> {};

TEST_P(DesignFaultTest, IsAnExceptionThatNamesIt) {
    const TPublished published = TTestForm::Table(GetParam().className);
    try {
        TTestForm form(Application, published);
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
    EXPECT_EQ(Application->ComponentCount(), 0) << "a failed form leaves nothing behind";
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DesignFaultTest,
    ::testing::Values(
        DesignFault{"TNoDesignForm", "form resource TNODESIGNFORM not found: no design for TNoDesignForm"},
        DesignFault{"TSyntaxErrorForm", "TSYNTAXERRORFORM: line 2, column 13: unterminated string"},
        DesignFault{"TMismatchForm", "TMISMATCHFORM: line 1, column 1: the design is of TOtherForm, not of TMismatchForm"},
        DesignFault{"TUnknownClassForm", "TUNKNOWNCLASSFORM: line 2, column 3: unknown class TPanel"},
        DesignFault{"TUnknownPropertyForm", "TUNKNOWNPROPERTYFORM: line 3, column 5: TEdit has no property Colour"},
        DesignFault{"TWrongKindForm", "TWRONGKINDFORM: line 3, column 12: Text takes a string"},
        DesignFault{"TUnknownHandlerForm", "TUNKNOWNHANDLERFORM: line 3, column 15: TUnknownHandlerForm publishes no handler ButtonGreetClik"},
        DesignFault{"TUnknownFieldForm", "TUNKNOWNFIELDFORM: line 2, column 3: TUnknownFieldForm publishes no field Extra"},
        DesignFault{"TWrongClassForm", "TWRONGCLASSFORM: line 2, column 3: the field EditName of TWrongClassForm cannot hold a TButton"},
        DesignFault{"TMissingObjectForm", "TMISSINGOBJECTFORM: the design has no object for the field LabelName of TMissingObjectForm"}));

}  // namespace
