// What the GUI tests share: boxes recorded instead of shown, waiting for a condition,
// and the widget behind a control.
#pragma once

#include "ControlWidget.h"

#include <WaitUntil.h>
#include <vcl.h>
#include <windows.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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
    return waitUntil([&] {
        processMessages();
        return condition();
    });
}

inline QWidget* widget(const TControl* control) { return vcl::WidgetOf(*control); }

// Whether a label's caption shows whole in the font: its advance, and any ink before
// its start, within the label's contents, and a line within their height.
inline bool captionFits(const QLabel& label, const QFont& font) {
    const QFontMetrics metrics(font);
    const QRect box = label.contentsRect();
    const int inkBefore = std::max(0, -metrics.boundingRect(label.text()).left());
    return metrics.horizontalAdvance(label.text()) + inkBefore <= box.width() && metrics.height() <= box.height();
}
inline bool captionFits(const QLabel& label) { return captionFits(label, label.font()); }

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
