// Controls on Win32: each is a child window of its parent's, or of the parking window
// while it is on none.
#include "Backend.h"
#include "ControlWidget.h"
#include "ParkingWindow.h"

void vcl::DestroyWidget(TControlWidget* widget) { delete widget; }

void vcl::ParentChanged(TControl& control) {
    const HWND window = win32::HandleOf(control);
    if (!window || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return;  // a form's own window
    const TWinControl* parent = control.Parent();
    const HWND parentWindow = parent ? win32::HandleOf(*parent) : nullptr;
    SetParent(window, parentWindow ? parentWindow : win32::ParkingWindow());
}
