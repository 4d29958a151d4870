// The message loop on Win32 when the system cannot give it its next message: Run ends
// with an Exception, which WinMain shows in the exception box, and not as if the user
// had closed the window.
#include "TestForm.h"

#include <GuiSupport.h>
#include <Win32Support.h>

namespace {

class MessageLoopTest : public test::GuiTest {
protected:
    void TearDown() override {
        test::refuseNextMessages(0);
        GuiTest::TearDown();
    }
};

TEST_F(MessageLoopTest, ALoopThatCannotGetItsNextMessageEndsRunWithAnException) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    test::refuseNextMessages(1);
    try {
        Application->Run();
        FAIL() << "Run returned as if the main form had been closed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "the message loop cannot get the next message: error 1400");  // ERROR_INVALID_WINDOW_HANDLE
    }
    EXPECT_TRUE(test::isShown(form)) << "the main form was closed";
}

}  // namespace
