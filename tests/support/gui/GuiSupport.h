// What the GUI tests share: boxes recorded instead of shown, waiting for a condition,
// and the widget behind a control.
#pragma once

#include "ControlWidget.h"

#include <vcl.h>
#include <windows.h>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

struct Box {
    std::string text;
    std::string caption;
    UINT type;
    bool operator==(const Box&) const = default;
};

// MessageBoxA's boxes are recorded from here on, and return IDOK at once.
void recordBoxes();
std::vector<Box> takeBoxes();

// Handles the events waiting for this thread.
inline void processMessages() { QCoreApplication::processEvents(); }

// Waits, handling events, until the condition holds; false after a generous deadline.
template <class Condition>
bool waitFor(Condition condition) {
    return QTest::qWaitFor(condition, 20000);
}

inline QWidget* widget(const TControl* control) { return vcl::widgetOf(*control); }

// Every test starts with an initialised application that records its boxes, and
// ends with the forms it made destroyed.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        recordBoxes();
        takeBoxes();
    }
    void TearDown() override { Application->DestroyComponents(); }
};

}  // namespace test
