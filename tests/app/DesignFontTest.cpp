// The window's font as realised at the screen's density, on either backend (96 dpi; on
// Qt more runs at 144, and with Qt scaling the pixels by 2): the design's face, MS Sans
// Serif from Wine's fonts, and every label's caption whole in it, as in the stand-in
// that a desktop without the face gets.
#include <WindowFixture.h>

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

TEST_F(DesignFontTest, EveryLabelShowsItsWholeCaptionInTheDesignsFaceAndInAStandIn) {
    for (const char* face : {"MS Sans Serif", "No Such Face"}) {
        Form1->Font->Name = face;
        for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3})
            EXPECT_TRUE(test::captionFits(label)) << face;
    }
}

}  // namespace
