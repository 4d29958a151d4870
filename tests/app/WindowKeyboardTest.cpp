// The window from the keyboard, on either backend: Tab through the controls in the
// designed order, Space and Return on a focused button, the user's selection in the
// focused counter while it counts. The focus is the desktop's: on Win32 these run alone
// (CMakeLists.txt).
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

// The user selects the whole counter to copy it while it counts at delay 1: the
// selection stays the whole counter as it rises.
TEST_F(WindowTest, TheCounterStaysSelectedWhileItCounts) {
    ASSERT_TRUE(test::showActive(Form1));
    Form1->EditInterval->Text = "1";
    click(Form1->Button1);
    test::focus(Form1->EditCounter);  // once Enable is clicked, which takes the focus
    test::processMessages();
    const int from = counter();
    test::select(Form1->EditCounter, {0, static_cast<int>(test::shownText(Form1->EditCounter).size())});
    ASSERT_TRUE(test::waitFor([&] { return counter() >= from + 200; }));
    const std::string shown = test::shownText(Form1->EditCounter);
    EXPECT_EQ(test::selectionOf(Form1->EditCounter), (test::Selection{0, static_cast<int>(shown.size())})) << shown;
    click(Form1->Button2);
}

}  // namespace
