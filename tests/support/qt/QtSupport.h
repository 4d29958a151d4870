// What the tests of what only the Qt backend has see beside tests/support/GuiSupport.h:
// the widget behind a control, and a label's caption measured in any font.
#pragma once

#include "ControlWidget.h"

#include <GuiSupport.h>

#include <QFont>
#include <QLabel>
#include <QTest>

namespace test {

inline QWidget* widget(const TControl* control) { return vcl::qt::WidgetOf(*control); }

// Whether a label's caption shows whole in the font: its advance, and any ink before
// its start, within the label's contents, and a line within their height.
bool captionFits(const QLabel& label, const QFont& font);

}  // namespace test
