// The window on whatever screen it meets, on either backend: at the screen's density and
// in the frame the desktop draws, the design scales by the density over its 120 dpi,
// and every control is whole inside the window before it first shows and after, with
// the room that the design leaves right of and below its controls. On
// Win32 these run once more under the frame of Windows 10 at 96, 120, 144 and 192 dpi
// (tests/app/CMakeLists.txt); DesignFontTest.cpp has the captions at the same runs.
#include <Form1Inspector.h>
#include <GuiSupport.h>
#include <Unit1.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Placed {
    const char* name;
    test::Rect design;  // at the design's 120 dpi
};

// The design's controls, as its form file places them.
const Placed kDesign[] = {
    {"EditCounter", {80, 8, 89, 24}},   {"Button1", {8, 112, 75, 25}},    {"Button2", {96, 112, 75, 25}},
    {"Label1", {24, 8, 49, 25}},        {"EditInterval", {80, 48, 89, 24}}, {"Label2", {32, 48, 41, 25}},
    {"EditResolution", {80, 80, 89, 24}}, {"Label3", {0, 80, 73, 25}},
};

int scaled(int designPixels) { return static_cast<int>(std::lround(designPixels * test::screenDpi() / 120.0)); }

// The room the design leaves right of and below its controls in the classic frame of
// Windows that it was drawn for (8 x 27 px at 96 dpi, where the design is 150 x 142 and
// its controls reach 137 x 110): 5 px, scaled to the screen.
int designMargin() { return static_cast<int>(std::lround(5 * test::screenDpi() / 96.0)); }

// The window made, not yet shown: a test shows it where it needs to.
class AnyScreenTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Application->CreateForm(&Form1);
    }
    void TearDown() override {
        Application->DestroyComponents();
        Form1 = nullptr;
        EXPECT_TRUE(test::takeBoxes().empty()) << "an unexpected box";
        GuiTest::TearDown();
    }

    static TControl* control(const char* name) { return static_cast<TControl*>(Form1->FindComponent(name)); }

    // How far the client area reaches right of and below the controls.
    static std::pair<int, int> roomBesideTheControls() {
        const test::Rect client = test::clientOf(Form1);
        int right = 0, bottom = 0;
        for (const Placed& placed : kDesign) {
            right = std::max(right, test::boundsOf(control(placed.name)).right());
            bottom = std::max(bottom, test::boundsOf(control(placed.name)).bottom());
        }
        return {client.width - right, client.height - bottom};
    }

    // At least the design's margin, and just that where the window had to grow beyond its
    // designed size for it.
    static void expectTheDesignsMargin() {
        const auto [right, bottom] = roomBesideTheControls();
        const test::Rect frame = test::frameOf(Form1);
        EXPECT_GE(right, designMargin()) << "right of the controls, in a window of " << frame.width << " px";
        EXPECT_GE(bottom, designMargin()) << "below the controls, in a window of " << frame.height << " px";
        if (frame.width > scaled(188)) {
            EXPECT_EQ(right, designMargin()) << "in a window grown to " << frame.width << " px";
        }
        if (frame.height > scaled(177)) {
            EXPECT_EQ(bottom, designMargin()) << "in a window grown to " << frame.height << " px";
        }
    }

    static void expectEveryControlWhole() {
        const test::Rect client = test::clientOf(Form1);
        for (const Placed& placed : kDesign) {
            const test::Rect bounds = test::boundsOf(control(placed.name));
            EXPECT_GE(bounds.left, 0) << placed.name;
            EXPECT_GE(bounds.top, 0) << placed.name;
            EXPECT_LE(bounds.right(), client.width) << placed.name << " in a client area of " << client.width << " x "
                                                    << client.height;
            EXPECT_LE(bounds.bottom(), client.height) << placed.name << " in a client area of " << client.width
                                                      << " x " << client.height;
        }
    }
};

TEST_F(AnyScreenTest, EveryControlIsWholeInsideTheWindowBeforeItShowsAndAfter) {
    expectEveryControlWhole();
    ASSERT_TRUE(test::show(Form1));
    expectEveryControlWhole();
}

TEST_F(AnyScreenTest, KeepsTheDesignsMarginRightOfAndBelowTheControlsBeforeItShowsAndAfter) {
    expectTheDesignsMargin();
    ASSERT_TRUE(test::show(Form1));
    expectTheDesignsMargin();
}

TEST_F(AnyScreenTest, PlacesAndSizesScaleByTheScreensDensityOverTheDesigns) {
    ASSERT_TRUE(test::show(Form1));
    for (const Placed& placed : kDesign) {
        const test::Rect& d = placed.design;
        EXPECT_EQ(test::boundsOf(control(placed.name)),
                  (test::Rect{scaled(d.left), scaled(d.top), scaled(d.width), scaled(d.height)}))
            << placed.name << " at " << test::screenDpi() << " dpi";
    }
    // The designed outer size where the frame leaves room for the controls, more where not.
    const test::Rect frame = test::frameOf(Form1);
    EXPECT_GE(frame.width, scaled(188));
    EXPECT_GE(frame.height, scaled(177));
}

}  // namespace
