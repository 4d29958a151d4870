// The window's font as realised at the screen's density, on either backend (96 dpi; on
// Qt more runs at 144, and with Qt scaling the pixels by 2; on Win32 under the frame of
// Windows 10 at 96, 120, 144 and 192 dpi): the design's face, MS Sans Serif from Wine's
// fonts, and every label's and button's caption whole in it, and the counter's widest
// value, as in the stand-in that a desktop without the face gets.
#include <WindowFixture.h>

#include <cmath>

namespace {

// The window as WindowTest makes it, under a name of its own for the runs at other
// densities to pick.
class DesignFontTest : public WindowTest {};

// The face is a bitmap face: where the toolkit scales the screen's pixels its glyphs
// would come out at a fraction of their size.
TEST_F(DesignFontTest, IsTheDesignsMSSansSerifUnlessQtScalesThePixels) {
    const std::string face = test::fontOf(Form1).face;
    if (test::pixelRatio(Form1) == 1.0)
        EXPECT_EQ(face, "MS Sans Serif") << "is fonts-wine installed?";
    else
        EXPECT_EQ(face, test::desktopFace());
}

// The font is the design's size unless a caption needs it smaller, and then no smaller
// than three quarters of it. In a face whose digits differ in width, the counter's
// widest value may be another of eleven characters.
TEST_F(DesignFontTest, EveryCaptionAndTheCountersWidestValueShowWholeInTheDesignsFaceAndInAStandIn) {
    const int dpi = test::screenDpi();
    const auto designed = static_cast<int>(std::lround(13 * dpi / 120.0));
    for (const char* face : {"MS Sans Serif", "No Such Face"}) {
        SCOPED_TRACE(::testing::Message() << face << " at " << dpi << " dpi");
        Form1->Font->Name = face;
        for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3}) EXPECT_TRUE(test::captionFits(label));
        for (const TButton* button : {Form1->Button1, Form1->Button2}) EXPECT_TRUE(test::captionFits(button));
        for (const char* value : {"-2147483648", "-1999999999", "-1888888888"}) {
            Form1->EditCounter->Text = value;
            EXPECT_TRUE(test::wholeTextShows(Form1->EditCounter)) << value;
        }
        const int pixels = test::fontOf(Form1).pixels;
        EXPECT_LE(pixels, designed);
        EXPECT_GE(4 * pixels, 3 * designed);
    }
}

}  // namespace
