// The window on whatever screen it meets, on either backend: at the screen's density and
// in the frame the desktop draws, the design scales by the density over its 120 dpi,
// and every control is whole inside the window before it first shows and after. On
// Win32 these run once more under the frame of Windows 10 at 96, 120, 144 and 192 dpi
// (tests/app/CMakeLists.txt); DesignFontTest.cpp has the captions at the same runs.
#include <Form1Inspector.h>
#include <GuiSupport.h>
#include <Unit1.h>

#include <cmath>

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
