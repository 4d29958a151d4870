// The window's font as realised at the screen's density, on either backend (96 dpi; on
// Qt more runs at 144 and 192, and with Qt scaling the pixels by 2; on Win32 under the
// frame of Windows 10 at 96, 120, 144 and 192 dpi): the design's face, MS Sans Serif
// from Wine's fonts, where it draws the size asked, else a stand-in that does; every
// label's and button's caption whole in it, and the counter's widest value, as in the
// stand-in that a desktop without the face gets.
#include <WindowFixture.h>

#include <cmath>
#include <cstdio>

namespace {

// The window as WindowTest makes it, under a name of its own for the runs at other
// densities to pick.
class DesignFontTest : public WindowTest {};

// The design asks for 13 pixels at 120 dpi, scaled by the screen's density, and the
// face that shows draws the size asked: the design's MS Sans Serif where it has the
// size (a face of bitmaps: Wine's copy holds 13, 16 and 20 pixels, of which Qt knows
// only 13, and where Qt scales the screen's pixels none), else the desktop's face,
// which scales. So the captions grow with the controls, at every density.
TEST_F(DesignFontTest, DrawsEveryCaptionAtTheSizeAskedInTheDesignsFaceOrAScalableStandIn) {
    const int dpi = test::screenDpi();
    const auto designed = static_cast<int>(std::lround(13 * dpi / 120.0));
    const TControl* const controls[] = {Form1, Form1->Label1, Form1->Label2, Form1->Label3,
                                        Form1->Button1, Form1->Button2, Form1->EditCounter};
    for (const TControl* control : controls) {
        const test::Font font = test::fontOf(control);
        SCOPED_TRACE(::testing::Message() << control->Name << " in " << font.face << " at " << dpi << " dpi");
        EXPECT_EQ(font.drawn, font.pixels);
        EXPECT_LE(font.pixels, designed);
        EXPECT_GE(4 * font.pixels, 3 * designed);
        EXPECT_TRUE(font.face == "MS Sans Serif" || font.face == test::desktopFace());
    }
    std::printf("%d dpi: %s, %d pixels asked and drawn (the design's %d)\n", dpi, test::fontOf(Form1).face.c_str(),
                test::fontOf(Form1).pixels, designed);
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
