// The window's design as realised on either backend at 96 dpi: kinds, scaled geometry,
// texts, the read-only counter, the labels and the fields they name for screen
// readers, and a counter that never scrolls. Leaves a picture of the window in the
// build tree.
#include <WindowFixture.h>

#include <tuple>

namespace {

using test::Kind;

class DesignTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(test::screenDpi(), 96);
    }
};

struct Control {
    TControl* control;
    Kind kind;
    test::Rect bounds;  // the design's, times 96 / 120
    const char* text;
};

TEST_F(DesignTest, EveryControlHasItsClassPlaceAndText) {
    EXPECT_EQ(test::shownText(Form1), "Form1");
    EXPECT_EQ(test::kindOf(Form1), Kind::Form);
    EXPECT_EQ(test::frameOf(Form1), (test::Rect{342, 168, 150, 142}));

    const Control controls[] = {
        {Form1->EditCounter, Kind::Edit, {64, 6, 71, 19}, "0"},
        {Form1->Button1, Kind::Button, {6, 90, 60, 20}, "Enable"},
        {Form1->Button2, Kind::Button, {77, 90, 60, 20}, "Disable"},
        {Form1->Label1, Kind::Label, {19, 6, 39, 20}, "Counter"},
        {Form1->EditInterval, Kind::Edit, {64, 38, 71, 19}, "10"},
        {Form1->Label2, Kind::Label, {26, 38, 33, 20}, "Delay"},
        {Form1->EditResolution, Kind::Edit, {64, 64, 71, 19}, "5"},
        {Form1->Label3, Kind::Label, {0, 64, 58, 20}, "Resolution"},
    };
    const test::Rect client = test::clientOf(Form1);
    ASSERT_EQ(Form1->ComponentCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const Control& c = controls[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Form1->Components(i), c.control);  // in the declared order
        EXPECT_EQ(test::kindOf(c.control), c.kind);
        EXPECT_TRUE(test::isOnWindowOf(c.control, Form1));
        EXPECT_EQ(test::boundsOf(c.control), c.bounds);
        EXPECT_LE(c.bounds.right(), client.width);  // shows whole
        EXPECT_LE(c.bounds.bottom(), client.height);
        EXPECT_TRUE(test::isShown(c.control));
        EXPECT_EQ(test::shownText(c.control), c.text);
        EXPECT_EQ(test::takesFocus(c.control), c.kind != Kind::Label);
        if (auto* label = dynamic_cast<TLabel*>(c.control)) {
            EXPECT_TRUE(test::showsAligned(label, taRightJustify, tlCenter));
        } else if (auto* edit = dynamic_cast<TEdit*>(c.control)) {
            EXPECT_EQ(test::showsReadOnly(edit), edit == Form1->EditCounter);
            EXPECT_TRUE(test::showsFramed(edit));
            EXPECT_TRUE(test::scrollsToTheCursor(edit));
        }
    }
    EXPECT_EQ(dynamic_cast<TEdit*>(static_cast<TComponent*>(Form1->EditCounter)), Form1->EditCounter);
    // 13 pixels at 120 dpi, less where a caption needs it, and drawn at the size asked.
    const test::Font font = test::fontOf(Form1);
    EXPECT_LE(font.pixels, 10);
    EXPECT_GE(4 * font.pixels, 3 * 10);
    EXPECT_EQ(font.drawn, font.pixels) << font.face;

    EXPECT_TRUE(test::savePicture(Form1, MMTIMER_SCREENSHOT));
}

// The widest value that the counter holds: the field never scrolls, so the whole of it
// is in view.
TEST_F(DesignTest, TheWidestCounterValueShowsWhole) {
    Form1->EditCounter->Text = "-2147483648";
    EXPECT_TRUE(test::wholeTextShows(Form1->EditCounter));
}

// A screen reader says "Counter", "Delay" and "Resolution" for the three fields, and
// finds the counter read-only.
TEST_F(DesignTest, EachFieldIsNamedByItsLabelAndTheCounterIsReadOnlyForScreenReaders) {
    const std::tuple<const TEdit*, const TLabel*, const char*> fields[] = {
        {Form1->EditCounter, Form1->Label1, "Counter"},
        {Form1->EditInterval, Form1->Label2, "Delay"},
        {Form1->EditResolution, Form1->Label3, "Resolution"}};
    for (const auto& [field, label, name] : fields) {
        EXPECT_EQ(test::screenReaderLabel(field), label) << name;
        EXPECT_EQ(test::screenReaderName(field), name);
        EXPECT_EQ(test::readOnlyForScreenReaders(field), field == Form1->EditCounter) << name;
    }
}

TEST_F(DesignTest, TheUserCannotEditTheCounter) {
    test::typeInto(Form1->EditCounter, "12");
    EXPECT_EQ(Form1->EditCounter->Text, "0");
    test::typeInto(Form1->EditInterval, "0");
    EXPECT_EQ(Form1->EditInterval->Text, "100");
}

}  // namespace
