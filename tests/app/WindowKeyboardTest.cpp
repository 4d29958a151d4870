// The window from the keyboard, on either backend: Tab through the controls in the
// designed order, Space and Return on a focused button. The focus is the desktop's: on
// Win32 these run alone (CMakeLists.txt).
#include <WindowFixture.h>

namespace {

TEST_F(WindowTest, TabRunsCounterEnableDisableDelayResolution) {
    ASSERT_TRUE(test::showActive(Form1));
    std::vector<TControl*> visited{test::focusedControl(Form1)};  // the first in tab order
    for (int i = 0; i < 5; ++i) {
        test::pressKey(test::Key::Tab);
        visited.push_back(test::focusedControl(Form1));
    }
    const std::vector<TControl*> expected{Form1->EditCounter,  Form1->Button1,        Form1->Button2,
                                          Form1->EditInterval, Form1->EditResolution, Form1->EditCounter};
    EXPECT_EQ(visited, expected);
}

TEST_F(WindowTest, SpaceAndReturnOnAFocusedButtonClickIt) {
    ASSERT_TRUE(test::showActive(Form1));
    Form1->EditInterval->Text = "1";
    test::focus(Form1->Button1);
    test::pressKey(test::Key::Space);
    EXPECT_NE(timer().TimerID(), 0u);
    test::focus(Form1->Button2);
    test::pressKey(test::Key::Return);
    EXPECT_EQ(timer().TimerID(), 0u);
}

}  // namespace
