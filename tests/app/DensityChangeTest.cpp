// The window on Win32 moved to a monitor of another density, as the system tells it
// with WM_DPICHANGED: the design realised again at that density (places, sizes and the
// font from the design, every caption whole) in the rectangle the system suggests, and
// what changes later realised at it too; back at the first density, all as it was. It
// runs at every density of the Windows 10 runs too (tests/app/CMakeLists.txt).
#include <WindowFixture.h>
#include <Win32Support.h>

#include <cmath>

namespace {

using test::handle;

struct Placed {
    const TControl* control;
    test::Rect design;  // at the design's 120 dpi
};

test::Rect scaled(const test::Rect& design, int dpi) {
    auto scale = [dpi](int value) { return static_cast<int>(std::lround(value * dpi / 120.0)); };
    return {scale(design.left), scale(design.top), scale(design.width), scale(design.height)};
}

// As the system sends it: both densities, and the suggested outer rectangle.
void moveToDensity(int dpi, const test::Rect& suggested) {
    RECT rect{suggested.left, suggested.top, suggested.right(), suggested.bottom()};
    SendMessageW(handle(Form1), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
    test::processMessages();
}

TEST_F(WindowTest, AnotherMonitorsDensityRealisesTheDesignAgainInTheSuggestedRectangle) {
    const Placed placed[] = {
        {Form1->EditCounter, {80, 8, 89, 24}}, {Form1->Button1, {8, 112, 75, 25}},   {Form1->Button2, {96, 112, 75, 25}},
        {Form1->Label1, {24, 8, 49, 25}},      {Form1->EditInterval, {80, 48, 89, 24}}, {Form1->Label2, {32, 48, 41, 25}},
        {Form1->EditResolution, {80, 80, 89, 24}}, {Form1->Label3, {0, 80, 73, 25}},
    };
    const int first = test::screenDpi();
    const test::Rect frame = test::frameOf(Form1);
    const test::Font font = test::fontOf(Form1);

    for (const int dpi : {first * 3 / 2, first}) {
        SCOPED_TRACE(::testing::Message() << dpi << " dpi");
        // The frame scaled by the densities from where it is, as the system suggests it.
        const test::Rect suggested = dpi == first ? frame
                                                  : test::Rect{frame.left, frame.top, frame.width * dpi / first,
                                                               frame.height * dpi / first};
        moveToDensity(dpi, suggested);
        EXPECT_EQ(test::frameOf(Form1), suggested);
        for (const Placed& p : placed) EXPECT_EQ(test::boundsOf(p.control), scaled(p.design, dpi)) << p.control->Name;
        const int designed = static_cast<int>(std::lround(13 * dpi / 120.0));
        EXPECT_LE(test::fontOf(Form1).pixels, designed);
        EXPECT_GE(4 * test::fontOf(Form1).pixels, 3 * designed);
        EXPECT_EQ(test::fontOf(Form1->Button1).pixels, test::fontOf(Form1).pixels);  // the form's
        for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3}) EXPECT_TRUE(test::captionFits(label));
        for (const TButton* button : {Form1->Button1, Form1->Button2}) EXPECT_TRUE(test::captionFits(button));

        // A change after the move is realised at the new density.
        Form1->Button2->Left = 97;
        EXPECT_EQ(test::boundsOf(Form1->Button2).left, std::lround(97 * dpi / 120.0));
        Form1->Button2->Left = 96;
    }
    EXPECT_EQ(test::fontOf(Form1).pixels, font.pixels);
    EXPECT_EQ(test::fontOf(Form1).face, font.face);
}

}  // namespace
