// The program built with a broken design, on the Win32 backend: WinMain shows the
// exception in a box, never runs the message loop and returns 0.
#include "GuiSupport.h"

#include <Unit1.h>

namespace {

TEST(BrokenFormTest, WinMainShowsTheExceptionAndReturnsZeroWithoutRunning) {
    test::takeBoxes();
    EXPECT_EQ(WinMain(GetModuleHandleW(nullptr), nullptr, GetCommandLineA(), SW_SHOWDEFAULT), 0);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);  // Run had nothing to run
    const std::vector<test::Box> boxes = test::takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "TFORM1: line 22, column 5: TEdit has no property Colour.");
    EXPECT_EQ(boxes[0].caption, "broken_form_tests");
    EXPECT_TRUE(boxes[0].errorIcon);
}

}  // namespace
