// The window on the Win32 backend from the keyboard: Tab through the dialog manager in
// the designed order, Space and Return on a focused button, no typing in the counter.
// The focus is the desktop's: these run alone (see CMakeLists.txt).
#include "WindowFixture.h"

namespace {

using test::handle;

TEST_F(WindowTest, TabRunsCounterEnableDisableDelayResolutionAndTheCounterTakesNoTyping) {
    EXPECT_EQ(GetFocus(), handle(Form1->EditCounter));  // the first in tab order
    std::vector<HWND> visited{GetFocus()};
    for (int i = 0; i < 5; ++i) {
        test::pressKey(VK_TAB);
        visited.push_back(GetFocus());
    }
    const std::vector<HWND> expected{handle(Form1->EditCounter), handle(Form1->Button1), handle(Form1->Button2),
                                     handle(Form1->EditInterval), handle(Form1->EditResolution),
                                     handle(Form1->EditCounter)};
    EXPECT_EQ(visited, expected);

    test::type(L"12");
    EXPECT_EQ(Form1->EditCounter->Text, "0");
    SetFocus(handle(Form1->EditInterval));
    SendMessageW(handle(Form1->EditInterval), EM_SETSEL, 2, 2);
    test::type(L"0");
    EXPECT_EQ(Form1->EditInterval->Text, "100");
}

TEST_F(WindowTest, SpaceAndReturnOnAFocusedButtonClickIt) {
    Form1->EditInterval->Text = "1";
    SetFocus(handle(Form1->Button1));
    test::pressKey(VK_SPACE);
    EXPECT_NE(timer().TimerID(), 0u);
    SetFocus(handle(Form1->Button2));
    test::pressKey(VK_RETURN);
    EXPECT_EQ(timer().TimerID(), 0u);
}

}  // namespace
