// The window with our timer service, made and shown for each test, and the periods and
// events that the service reports of it. The Win32 support's WindowFixture.h gives the
// tests the same names on winmm.
#pragma once

#include <Form1Inspector.h>
#include <GuiSupport.h>
#include <Unit1.h>
#include <platform/TimerServiceState.h>

#include <climits>
#include <map>

class WindowTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        periodsBefore = platform::timerBegunPeriods();
        Application->CreateForm(&Form1);
        ASSERT_TRUE(test::show(Form1));
    }

    void TearDown() override {
        Application->DestroyComponents();
        Form1 = nullptr;
        EXPECT_EQ(platform::timerLiveEventCount(), 0u);
        EXPECT_EQ(platform::timerBegunPeriods(), periodsBefore);
        EXPECT_TRUE(test::takeBoxes().empty());
        GuiTest::TearDown();
    }

    static const TMMTimer& timer() { return TForm1Inspector::Timer(*Form1); }
    static int counter() { return StrToIntDef(Form1->EditCounter->Text, INT_MIN); }
    static void click(const TButton* button) { test::click(button); }
    static void expectNoEventLeft() { EXPECT_EQ(platform::timerLiveEventCount(), 0u); }

    // The periods begun beyond those there were before the window, by value.
    std::map<UINT, unsigned> periodsBegunByWindow() const {
        std::map<UINT, unsigned> periods = platform::timerBegunPeriods();
        for (const auto& [value, count] : periodsBefore)
            if ((periods[value] -= count) == 0) periods.erase(value);
        return periods;
    }

    std::map<UINT, unsigned> periodsBefore;
};
