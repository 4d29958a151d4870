// The window on the Win32 backend with the real winmm, made and shown for each test.
// The tests of the window's counting (tests/app/WindowCountingTest.cpp) see the same
// names here as in the Qt backend's WindowFixture.h.
#pragma once

#include "GuiSupport.h"

#include <Form1Inspector.h>
#include <Unit1.h>

#include <climits>

class WindowTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_EQ(vcl::ScreenPixelsPerInch(), 96);
        Application->CreateForm(&Form1);
        Form1->Show();
        test::processMessages();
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
