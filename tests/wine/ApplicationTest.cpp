// The application object on Win32: Run handles messages until the main form closes,
// a throwing handler's exception shows in a box owned by its form while the loop goes
// on, and the exception box's texts.
#include "GuiSupport.h"
#include "TestForm.h"

#include <thread>

namespace {

using ApplicationTest = test::GuiTest;

TEST_F(ApplicationTest, RunHandlesMessagesUntilTheMainFormClosesAndSurvivesAThrowingHandler) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    ASSERT_EQ(Application->MainForm(), form);
    form->EditName->Text = "Wine";
    // As the user would, inside Run: a click that fails, and once its box has gone, a
    // click that greets, and the window closed.
    PostMessageW(test::handle(form->ButtonFail), BM_CLICK, 0, 0);
    std::vector<test::Box> boxes;
    std::thread user([&] {
        test::waitUntil([&] { return !(boxes = test::takeBoxes()).empty(); });
        PostMessageW(test::handle(form->ButtonGreet), BM_CLICK, 0, 0);
        PostMessageW(test::handle(form), WM_CLOSE, 0, 0);
    });
    Application->Run();
    user.join();

    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Greetings, 1) << "the loop went on after the exception";
    EXPECT_EQ(form->LastSender, form->ButtonGreet);
    EXPECT_EQ(form->EditEcho->Text, "Hello, Wine");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "no greeting today.");
    EXPECT_EQ(boxes[0].caption, "vcl_tests");  // the program's name
    EXPECT_TRUE(boxes[0].errorIcon);
    EXPECT_EQ(boxes[0].owner, test::handle(form));
}

TEST_F(ApplicationTest, ABoxBeforeAnyFormShowsHasNoOwnerAndStillShows) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);  // not shown
    Exception e("Failed");
    Application->Title = "Timer";
    Application->ShowException(&e);
    Application->Title = "vcl_tests";
    const std::vector<test::Box> boxes = test::takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed.");
    EXPECT_EQ(boxes[0].caption, "Timer");
    EXPECT_EQ(boxes[0].owner, nullptr);
}

}  // namespace
