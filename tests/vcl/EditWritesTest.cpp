// How often an edit's text reaches the desktop: each write costs far more than the
// call that made it (on Qt a pair of accessibility events for every screen reader, on
// Win32 a round trip to the window system, under Wine several to its server), so the
// writes of a batch reach the edit once, at the batch's end; outside a batch each goes
// straight to it.
#include "FormFixture.h"
#include "QueuedScript.h"

#include <GuiSupport.h>

namespace {

using EditWritesTest = FormTest;

TEST_F(EditWritesTest, TheWritesOfABatchReachTheEditOnceAtItsEnd) {
    TEdit* edit = form->EditName;
    test::TQueuedScript script;
    std::vector<std::function<void()>> increments(100, [edit] { edit->Text = IntToStr(StrToIntDef(edit->Text, 0) + 1); });
    edit->Text = "0";
    const test::TextWrites writes(edit);
    script.Queue(increments);
    ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(test::shownText(edit), "100");

    script.Queue(increments);
    ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(test::shownText(edit), "200");
}

TEST_F(EditWritesTest, OutsideABatchEachWriteReachesTheEdit) {
    const test::TextWrites writes(form->EditName);
    for (const char* text : {"a", "b", "c"}) {
        form->EditName->Text = text;
        EXPECT_EQ(test::shownText(form->EditName), text);
    }
    EXPECT_EQ(writes.count(), 3);
}

}  // namespace
