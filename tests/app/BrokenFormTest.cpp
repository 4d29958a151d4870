// The program built with a broken design, on either backend: WinMain shows the
// exception in a box, never runs the message loop and returns 0.
#include <GuiSupport.h>
#include <Unit1.h>

namespace {

using BrokenFormTest = test::GuiTest;

TEST_F(BrokenFormTest, WinMainShowsTheExceptionAndReturnsZeroWithoutRunning) {
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);  // Run had nothing to run
    const std::vector<test::Box> boxes = test::takeBoxes();
    ASSERT_EQ(boxes, (std::vector<test::Box>{{"TFORM1: line 22, column 5: TEdit has no property Colour.",
                                               "broken_form_tests", MB_OK | MB_ICONERROR}}));
    EXPECT_EQ(String(Application->Title), "broken_form_tests");
    EXPECT_TRUE(test::belongsTo(boxes[0], nullptr));
}

}  // namespace
