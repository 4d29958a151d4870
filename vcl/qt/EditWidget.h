// An edit's widget on Qt: a QLineEdit that tells the core when an event is about to
// reach it and when its text changes, for the core's copy of the edit's text
// (BatchedText.h).
#pragma once

#include <vcl/Controls.h>

#include <QLineEdit>

namespace vcl::qt {

TControlWidgetPtr MakeEditWidget(TControl& control);

// Writes the line edit's text, keeping the user's selection where the text still has
// it (KeptSelection.h), the end that the cursor was at included.
void WriteEdit(QLineEdit& edit, const QString& text);

}  // namespace vcl::qt
