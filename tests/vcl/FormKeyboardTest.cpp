// The test form from the keyboard, on either backend: Tab in tab order past the label,
// and a button clicked by Space or Return only while it has the focus. The focus is
// the desktop's: on Win32 these run alone (CMakeLists.txt).
#include "FormFixture.h"

namespace {

TEST_F(FormTest, TabFollowsTabOrderAndSkipsTheLabel) {
    showActive();
    std::vector<TControl*> visited{test::focusedControl(form.get())};
    for (int i = 0; i < 4; ++i) {
        test::pressKey(test::Key::Tab);
        visited.push_back(test::focusedControl(form.get()));
    }
    const std::vector<TControl*> expected{form->EditEcho, form->ButtonGreet, form->EditName, form->ButtonFail,
                                          form->EditEcho};
    EXPECT_EQ(visited, expected);
}

TEST_F(FormTest, AButtonClicksByMouseAndBySpaceOrEnterWhileItHasTheFocus) {
    showActive();
    test::click(form->ButtonGreet);
    EXPECT_EQ(form->Greetings, 1);
    EXPECT_EQ(form->LastSender, form->ButtonGreet);
    EXPECT_EQ(form->EditEcho->Text, "Hello, World");

    test::focus(form->ButtonGreet);
    int greetings = 1;
    for (const test::Key key : {test::Key::Space, test::Key::Return, test::Key::Enter}) {
        test::pressKey(key);
        EXPECT_EQ(form->Greetings, ++greetings) << static_cast<int>(key);
    }
    // Keys go to the control that has the focus, not to every button.
    test::focus(form->EditName);
    test::pressKey(test::Key::Return);
    EXPECT_EQ(form->Greetings, greetings);
    EXPECT_TRUE(test::takeBoxes().empty());
}

}  // namespace
