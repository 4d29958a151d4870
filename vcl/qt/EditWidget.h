// An edit's widget on Qt: a QLineEdit that tells the core when an event is about to
// reach it and when its text changes, for the core's copy of the edit's text
// (BatchedText.h).
#pragma once

#include <vcl/Controls.h>

namespace vcl::qt {

TControlWidgetPtr MakeEditWidget(TControl& control);

}  // namespace vcl::qt
