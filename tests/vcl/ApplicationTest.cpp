// The application object on either backend: making forms, the event loop, and the
// exception box.
#include "PlainForm.h"
#include "TestForm.h"

#include <GuiSupport.h>

namespace {

// Drives the global Application through CreateForm, Run and ShowException, and reads the result
// from its main form, component count and the reference passed in. Failures surface either as an
// Exception thrown to the test or as a box, which test::takeBoxes hands over as text, title and
// flags. TPlainForm's Throw and Destroyed are static and so outlast a single test: the first is
// reset on teardown, the second is compared with an earlier reading.
class ApplicationTest : public test::GuiTest {
protected:
    void TearDown() override {
        // Done here and not at the end of a test, since a failed ASSERT returns early; a flag left
        // set would make the next TPlainForm refuse to be built.
        TPlainForm::Throw = false;
        test::GuiTest::TearDown();
    }
};

TEST_F(ApplicationTest, CreateFormSetsTheReferenceFirstAndTheFirstFormIsTheMainForm) {
    Application->CreateForm(&Plain1);
    ASSERT_NE(Plain1, nullptr);
    // The reference has to be assigned before the constructor runs, so that code in it can already
    // reach the form through Plain1.
    EXPECT_EQ(Plain1->SeenInConstructor, Plain1);
    EXPECT_EQ(Plain1->Owner(), Application);
    EXPECT_EQ(Application->MainForm(), Plain1);
    EXPECT_EQ(Plain1->Caption, "Plain");

    Application->CreateForm(&Plain2);
    EXPECT_EQ(Application->MainForm(), Plain1);
    EXPECT_EQ(Application->ComponentCount(), 2);

    const int destroyed = TPlainForm::Destroyed;
    delete Plain1;
    EXPECT_EQ(TPlainForm::Destroyed, destroyed + 1);
    // Plain2 still exists at this point but does not move up to be the main form.
    EXPECT_EQ(Application->MainForm(), nullptr) << "no dangling main form";
}

TEST_F(ApplicationTest, CreateFormSetsTheReferenceBackToNullWhenTheConstructorThrows) {
    TPlainForm::Throw = true;
    // A junk value that is not dereferenced: the null checked below can then only come from
    // CreateForm writing to the reference.
    Plain1 = reinterpret_cast<TPlainForm*>(0x1);
    try {
        Application->CreateForm(&Plain1);
        FAIL() << "made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "refused");
    }
    EXPECT_EQ(Plain1, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, CreateFormRefusesAFormWhoseFieldsAreNotBound) {
    TUnboundForm* unbound = nullptr;
    try {
        Application->CreateForm(&unbound);
        FAIL() << "made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message,
                  "the field LabelName of TUnboundForm is not bound: its TBindPublished must be the class's "
                  "last member");
    }
    EXPECT_EQ(unbound, nullptr);
    // The refused form must not stay behind as a component of the application.
    EXPECT_EQ(Application->ComponentCount(), 0);
}

// As the user would, inside Run: a click that fails, and once its box has gone, a
// click that greets, and the window closed.
TEST_F(ApplicationTest, RunHandlesEventsUntilTheMainFormIsClosedAndSurvivesAThrowingHandler) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    ASSERT_EQ(Application->MainForm(), form);
    form->EditName->Text = "user";
    bool visibleInLoop = false;
    std::vector<test::Box> boxes;
    // Handed over before Run and carried out inside it; the captured locals outlive the loop
    // because Run returns within this test.
    test::inEventLoop([&] {
        visibleInLoop = form->Visible();
        test::click(form->ButtonFail);
        // Taken between the two clicks, so the empty list at the end shows that the greeting
        // raised no box of its own.
        boxes = test::takeBoxes();
        test::click(form->ButtonGreet);
        form->Close();
    });
    Application->Run();
    EXPECT_TRUE(visibleInLoop);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Greetings, 1) << "the loop went on after the exception";
    EXPECT_EQ(form->LastSender, form->ButtonGreet);
    EXPECT_EQ(form->EditEcho->Text, "Hello, user");
    ASSERT_EQ(boxes, (std::vector<test::Box>{{"no greeting today.", "vcl_gui_tests", MB_OK | MB_ICONERROR}}));
    EXPECT_TRUE(test::belongsTo(boxes[0], form));
    EXPECT_TRUE(test::takeBoxes().empty());
}

TEST_F(ApplicationTest, ShowExceptionAddsAFullStopAfterACharacterAboveIt) {
    const String programTitle = Application->Title;
    EXPECT_EQ(programTitle, "vcl_gui_tests");
    // The last character is compared with '.' (0x2E) by its code: 'x' and '~' lie above it and
    // gain a full stop, '!' (0x21) and ')' (0x29) lie below it, and an empty message stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"x", "x."}, {"x.", "x."}, {"x!", "x!"}, {"x)", "x)"}, {"", ""}, {"x~", "x~."}};
    for (const auto& [message, text] : cases) {
        Exception e(message);
        Application->ShowException(&e);
        EXPECT_EQ(test::takeBoxes(), (std::vector<test::Box>{{text, programTitle, MB_OK | MB_ICONERROR}}))
            << message;
    }
    // A box before any form shows belongs to no window, and still shows.
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    Application->Title = "Timer";
    Exception e("Failed");
    Application->ShowException(&e);
    // Restored before the checks, because ASSERT_EQ leaves the test on failure and later tests
    // expect the program's own title.
    Application->Title = programTitle;
    const std::vector<test::Box> boxes = test::takeBoxes();
    ASSERT_EQ(boxes, (std::vector<test::Box>{{"Failed.", "Timer", MB_OK | MB_ICONERROR}}));
    EXPECT_TRUE(test::belongsTo(boxes[0], nullptr));
}

}  // namespace
