// Boxes on Win32 when one shows while another of the library's shows, as when a
// queued call fails while the timer's box is up: the second goes over the first,
// owned by it, and each owner takes input again only once its own box has ended.
#include "TestForm.h"

#include <BoxWatcher.h>
#include <GuiSupport.h>
#include <Win32Support.h>

#include <algorithm>

namespace {

BOOL CALLBACK FindShownBox(HWND window, LPARAM result) {
    if (!IsWindowVisible(window) || test::classOf(window) != L"#32770") return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// The box of this thread that shows, if there is one.
HWND ShownBox() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindShownBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Fails from a queued call, and once more from a call queued before, which the first
// box's loop runs; what the second call sees once its own box has ended.
class TTwoFailures : public TComponent {
public:
    explicit TTwoFailures(TForm* form) : TComponent(nullptr), Form(form) {}

    void First() {
        TThread::Queue<&TTwoFailures::Second>(this);
        throw Exception("first");
    }

    void Second() {
        FirstBox = ShownBox();
        test::holdBoxes(false);
        Exception second("second");
        Application->ShowException(&second);
        FirstBoxEnabledAfter = IsWindowEnabled(FirstBox) != FALSE;
        FormEnabledAfter = IsWindowEnabled(test::handle(Form)) != FALSE;
    }

    TForm* const Form;
    HWND FirstBox = nullptr;
    bool FirstBoxEnabledAfter = false;
    bool FormEnabledAfter = true;
};

class BoxOverBoxTest : public test::GuiTest {
protected:
    void TearDown() override {
        test::holdBoxes(false);
        GuiTest::TearDown();
    }
};

TEST_F(BoxOverBoxTest, TheSecondBoxIsOwnedByTheFirstAndEachOwnerWaitsForItsOwnBox) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    ASSERT_TRUE(test::show(form));
    TTwoFailures failures(form);

    test::holdBoxes(true);  // the first box waits for the second
    TThread::Queue<&TTwoFailures::First>(&failures);
    std::vector<test::Box> boxes;
    ASSERT_TRUE(test::waitFor([&] {
        for (test::Box& box : test::takeBoxes()) boxes.push_back(std::move(box));
        return boxes.size() == 2;
    }));
    const auto byText = [&](const char* text) {
        return std::find_if(boxes.begin(), boxes.end(), [&](const test::Box& box) { return box.text == text; });
    };
    const auto first = byText("first."), second = byText("second.");
    ASSERT_NE(first, boxes.end());
    ASSERT_NE(second, boxes.end());

    EXPECT_EQ(first->owner, test::handle(form));
    EXPECT_FALSE(first->ownerEnabled) << "the form took input while the first box showed";
    EXPECT_EQ(second->owner, failures.FirstBox)
        << "the second box is not owned by the first";
    EXPECT_FALSE(second->ownerEnabled) << "the first box took input while the second showed";
    EXPECT_TRUE(failures.FirstBoxEnabledAfter) << "the first box still disabled once the second had ended";
    EXPECT_FALSE(failures.FormEnabledAfter) << "the form enabled while the first box still showed";
    EXPECT_TRUE(test::isEnabled(form)) << "the form still disabled once both boxes had ended";
}

}  // namespace
