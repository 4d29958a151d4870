// What only the Win32 backend has of an edit's Text: each write of an EDIT's text is a
// round trip to the window system (under Wine, several to its server), so the writes
// of a batch reach the EDIT once, at the batch's end; outside a batch each goes
// straight to it.
#include "FormFixture.h"
#include "QueuedScript.h"

#include <Win32Support.h>

namespace {

HWND watched = nullptr;
int textsSet = 0;

LRESULT CALLBACK CountTextsSet(int code, WPARAM wParam, LPARAM lParam) {
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call.hwnd == watched && call.message == WM_SETTEXT) ++textsSet;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class EditWritesTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        watched = test::handle(form->EditName);
        textsSet = 0;
        FHook = SetWindowsHookExW(WH_CALLWNDPROC, &CountTextsSet, nullptr, GetCurrentThreadId());
        ASSERT_NE(FHook, nullptr) << GetLastError();
    }
    void TearDown() override {
        if (FHook) UnhookWindowsHookEx(FHook);
        watched = nullptr;
        FormTest::TearDown();
    }

private:
    HHOOK FHook = nullptr;
};

TEST_F(EditWritesTest, TheWritesOfABatchReachTheEditOnceAtItsEnd) {
    TEdit* edit = form->EditName;
    test::TQueuedScript script;
    std::vector<std::function<void()>> increments(100, [edit] { edit->Text = IntToStr(StrToIntDef(edit->Text, 0) + 1); });
    edit->Text = "0";
    textsSet = 0;
    script.Queue(increments);
    ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));
    EXPECT_EQ(textsSet, 1);
    EXPECT_EQ(test::shownText(edit), "100");

    script.Queue(increments);
    ASSERT_TRUE(test::waitFor([&] { return script.Done(); }));
    EXPECT_EQ(textsSet, 2);
    EXPECT_EQ(test::shownText(edit), "200");
}

TEST_F(EditWritesTest, OutsideABatchEachWriteReachesTheEdit) {
    for (const char* text : {"a", "b", "c"}) {
        form->EditName->Text = text;
        EXPECT_EQ(test::shownText(form->EditName), text);
    }
    EXPECT_EQ(textsSet, 3);
}

}  // namespace
