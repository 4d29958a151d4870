// The program built with a broken design: WinMain shows the exception, never runs the
// message loop and returns 0.
#include "GuiSupport.h"

#include <Unit1.h>
#include <windows.h>

namespace {

TEST(BrokenFormTest, WinMainShowsTheExceptionAndReturnsZeroWithoutRunning) {
    Application->Initialize();
    test::recordBoxes();
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);  // Run had nothing to run
    const String title = Application->Title;
    EXPECT_EQ(test::takeBoxes(),
              (std::vector<test::Box>{{"TFORM1: line 22, column 5: TEdit has no property Colour.",
                                       title, MB_OK | MB_ICONERROR}}));
}

}  // namespace
