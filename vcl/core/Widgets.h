// A control's widget, which the core has its backend make (Backend.h) once the
// application is initialised: Qt allows no widget before its application, and Win32's
// controls are those of Common Controls 6, which the application loads. Calling
// Initialize again does nothing.
#pragma once

#include "Backend.h"

namespace vcl {

TControlWidgetPtr NewFormWindow(TForm& form, const String& className);
TControlWidgetPtr NewControlWidget(TControl& control, TControlKind kind);

}  // namespace vcl
