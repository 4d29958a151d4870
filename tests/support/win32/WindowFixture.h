// The window on the real winmm, made and shown for each test. The Qt support's
// WindowFixture.h gives the tests the same names on our timer service.
#pragma once

#include <Form1Inspector.h>
#include <GuiSupport.h>
#include <Unit1.h>

#include <climits>

class WindowTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Application->CreateForm(&Form1);
        ASSERT_TRUE(test::show(Form1));
    }

    void TearDown() override {
        Application->DestroyComponents();
        Form1 = nullptr;
        EXPECT_TRUE(test::takeBoxes().empty()) << "an unexpected box";
        GuiTest::TearDown();
    }

    static const TMMTimer& timer() { return TForm1Inspector::Timer(*Form1); }
    static int counter() { return StrToIntDef(Form1->EditCounter->Text, INT_MIN); }
    static void click(const TButton* button) { test::click(button); }
    // winmm reports no events of its own; the tests see the timer's identifier instead.
    static void expectNoEventLeft() {}
};
