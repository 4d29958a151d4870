// The test form on either backend: its design loaded, bound, realised at the screen's
// density, and driven by the mouse; and every fault of a design as an exception that
// names it. The keyboard's tests are in FormKeyboardTest.cpp.
#include "FormFixture.h"

#include <cmath>

namespace {

// Two layers are checked side by side: the properties as the program reads them back, and, through
// the test:: helpers, what the desktop's widgets show. Neither implies the other, so a property
// that loads but never reaches its widget still fails here.
TEST_F(FormTest, BindsEveryFieldToItsControlAndAppliesTheDesign) {
    const std::pair<TComponent*, const char*> fields[] = {
        {form->LabelName, "LabelName"}, {form->EditName, "EditName"}, {form->EditEcho, "EditEcho"},
        {form->ButtonGreet, "ButtonGreet"}, {form->ButtonFail, "ButtonFail"}};
    // Asserted rather than expected, so a missing or surplus component ends the test before the
    // fields are looked at.
    ASSERT_EQ(form->ComponentCount(), 5);
    for (const auto& [field, name] : fields) {
        EXPECT_EQ(field, form->FindComponent(name)) << name;
        EXPECT_EQ(field->Owner(), form.get());
        // Parent belongs to TControl, so the cast holds only while every field listed above is a
        // control.
        EXPECT_EQ(static_cast<TControl*>(field)->Parent(), form.get());
    }
    EXPECT_EQ(form->Name, "TestForm");
    EXPECT_EQ(form->Caption, "Test 'form' of the library");
    EXPECT_EQ(test::shownText(form.get()), "Test 'form' of the library");
    EXPECT_EQ(form->Color, clBtnFace);
    EXPECT_EQ(form->PixelsPerInch, 120);
    EXPECT_EQ(form->TextHeight, 18);
    EXPECT_EQ(form->OldCreateOrder, false);
    EXPECT_EQ(form->Font->Name, "MS Sans Serif");
    // Sizes read back in the design's 120 dpi pixels, whatever the screen: 15 here becomes 12 font
    // pixels at 96 dpi and 18 at 144 in kRealised, as Width 240 becomes 192 and 288.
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
    EXPECT_TRUE(test::showsAligned(form->LabelName, taRightJustify, tlCenter));
    EXPECT_FALSE(test::takesFocus(form->LabelName));

    EXPECT_EQ(form->EditName->Text, "World");
    EXPECT_EQ(form->EditName->ReadOnly, false);
    EXPECT_EQ(form->EditEcho->ReadOnly, true);
    EXPECT_TRUE(test::showsReadOnly(form->EditEcho));
    EXPECT_FALSE(test::showsReadOnly(form->EditName));
    EXPECT_EQ(form->EditEcho->TabOrder, 0);
    EXPECT_EQ(form->ButtonGreet->TabOrder, 1);
    EXPECT_EQ(form->ButtonGreet->Caption, "&Greet");
    EXPECT_TRUE(form->ButtonGreet->OnClick);
    EXPECT_EQ(form->ButtonGreet->Height, 30);
}

TEST_F(FormTest, EditTextIsWhatTheEditShows) {
    test::typeInto(form->EditName, "!");
    EXPECT_EQ(form->EditName->Text, "World!");
    // EditEcho must hold no number yet: StrToIntDef then falls back to 41, and the sum is 42.
    form->EditName->Text = IntToStr(StrToIntDef(form->EditEcho->Text, 41) + 1);
    EXPECT_EQ(test::shownText(form->EditName), "42");
    form->EditEcho->Text = form->EditName->Text;  // copies the text, not the property
    EXPECT_EQ(form->EditEcho->Text, "42");
}

TEST_F(FormTest, ScalesTheDesignByTheScreensDensityWithTheFrameInTheOuterSize) {
    const int density = test::screenDpi();
    // Checked first because at() throws for a density that kRealised lacks, which would hide the
    // reason.
    ASSERT_TRUE(kRealised.count(density)) << "no expectation for " << density << " dpi";
    const Geometry& expected = kRealised.at(density);
    ASSERT_TRUE(test::show(form.get()));
    EXPECT_EQ(test::frameOf(form.get()), expected.frame);
    for (const auto& [name, rect] : expected.controls)
        EXPECT_EQ(test::boundsOf(static_cast<TControl*>(form->FindComponent(name))), rect) << name;
    EXPECT_EQ(test::fontOf(form.get()).pixels, expected.fontPixels);
    EXPECT_EQ(test::fontOf(form->ButtonGreet).pixels, expected.fontPixels);  // the form's

    // A change after loading is realised at once, in design pixels, and a control's
    // change leaves the window where the user put it.
    test::moveWindow(form.get(), 300, 200);
    form->ButtonFail->Left = 130;
    // 130 design pixels are 104 at 96 dpi and 156 at 144. Dividing by 120.0 keeps the fraction for
    // lround at other densities.
    EXPECT_EQ(test::boundsOf(form->ButtonFail).left, std::lround(130 * density / 120.0));
    EXPECT_EQ(test::frameOf(form.get()).left, 300);
    EXPECT_EQ(test::frameOf(form.get()).top, 200);
}

// ButtonFail stands for all controls: in design pixels it ends at 220 across and 115 down, and no
// other control in kRealised reaches further. A control added beyond it would need its own check.
TEST_F(FormTest, KeepsEveryControlWholeWhenTheDesignIsTooSmallForTheFrame) {
    form->Height = 60;  // less than the buttons' bottom edge
    form->Width = 100;
    // Read after both writes, so that the button and the client area are compared as they stand in
    // the shrunken form.
    const test::Rect fail = test::boundsOf(form->ButtonFail);
    EXPECT_GE(test::clientOf(form.get()).width, fail.right());
    EXPECT_GE(test::clientOf(form.get()).height, fail.bottom());
}

// Fontconfig does not look where Debian's fonts-wine keeps the design's face, nor does
// Debian's Wine without the prefix's help (tests/harness/wine.py). The face holds
// glyphs of 13 pixels among others: a design that asks for 13 at this density gets it,
// one that asks for a size the face lacks gets a stand-in that draws the size.
TEST_F(FormTest, ShowsTheDesignsFaceFromWinesFontsAtASizeItDraws) {
    // Rounded to a whole design height that scales back to 13: at 96 dpi 16.25 gives 16, which is
    // 12.8 on screen; at 144 dpi 10.83 gives 11, which is 13.2.
    form->Font->Height = -static_cast<int>(std::lround(13 * 120.0 / test::screenDpi()));
    const test::Font font = test::fontOf(form.get());
    EXPECT_EQ(font.face, "MS Sans Serif") << "is fonts-wine installed?";
    EXPECT_EQ(font.pixels, 13);
    EXPECT_EQ(font.drawn, 13);
    EXPECT_TRUE(test::captionFits(form->LabelName));

    form->Font->Height = -11 * 120 / 96;  // 11 pixels at 96 dpi
    const test::Font other = test::fontOf(form.get());
    EXPECT_EQ(other.drawn, other.pixels) << other.face;
    EXPECT_TRUE(test::captionFits(form->LabelName));
}

// Compared with the desktop's current colours, not fixed values, so the test holds under any
// theme.
TEST_F(FormTest, TakesItsColoursFromThePalette) {
    EXPECT_EQ(test::backgroundOf(form.get()), test::desktopButtonFace());
    EXPECT_EQ(test::textColourOf(form.get()), test::desktopWindowText());
    EXPECT_EQ(test::textColourOf(form->EditName), test::desktopWindowText());
}

TEST_F(FormTest, AThrowingHandlerIsShownAndClicksGoOn) {
    ASSERT_TRUE(test::show(form.get()));
    test::click(form->ButtonFail);
    const String title = Application->Title;
    // Comparing the whole list also proves that one click shows exactly one box.
    EXPECT_EQ(test::takeBoxes(), (std::vector<test::Box>{{"no greeting today.", title, MB_OK | MB_ICONERROR}}));
    test::click(form->ButtonGreet);
    EXPECT_EQ(form->Greetings, 1);
    EXPECT_EQ(form->LastSender, form->ButtonGreet);
}

// The class name selects the faulty design; the message must match to the letter, position
// included.
struct DesignFault {
    const char* className;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in DesignFault's
// namespace. The suite below has no name generator, so its cases are numbered and this text tells
// them apart.
void PrintTo(const DesignFault& fault, std::ostream* out) { *out << fault.className; }

// Not built on FormTest, whose fixture would already have made a sound form: here the constructor
// is what is tested.
class DesignFaultTest : public test::GuiTest, public ::testing::WithParamInterface<DesignFault> {};

TEST_P(DesignFaultTest, IsAnExceptionThatNamesIt) {
    // The same C++ class is published under another name for each case, so only the design
    // differs.
    const TPublished published = TTestForm::Table(GetParam().className);
    try {
        // Owned by Application so that the count at the end means something: a form that joined
        // its owner and then threw must be off the list again.
        TTestForm form(Application, published);
        // FAIL returns from the test, so a design that loads by mistake skips the check of
        // Application.
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
    EXPECT_EQ(Application->ComponentCount(), 0) << "a failed form leaves nothing behind";
}

// Columns count from 1 and point at the fault: for a property starting in column 5, the value
// after "Text = " is in column 12, after "OnClick = " in 15 and after "FocusControl = " in 20. A
// missing design or object has no position to give. The misspelt ButtonGreetClik and EditNmae are
// the faults under test and must stay.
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
        DesignFault{"TMissingObjectForm", "TMISSINGOBJECTFORM: the design has no object for the field LabelName of TMissingObjectForm"},
        DesignFault{"TNoFocusControlForm", "TNOFOCUSCONTROLFORM: line 3, column 20: FocusControl names no control: the design has no EditNmae"},
        DesignFault{"TLabelAsFocusControlForm", "TLABELASFOCUSCONTROLFORM: line 3, column 20: FocusControl names LabelName, which takes no focus"}));

}  // namespace
