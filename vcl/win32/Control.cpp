// Controls on Win32: each is a child window of its parent's, or of the parking window
// while it is on none.
#include "Backend.h"
#include "Desktop.h"
#include "Handle.h"

void vcl::ParentChanged(TControl& control) {
    const HWND window = HandleOf(control);
    if (!window || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return;  // a form's own window
    const TWinControl* parent = control.Parent();
    const HWND parentWindow = parent ? HandleOf(*parent) : nullptr;
    SetParent(window, parentWindow ? parentWindow : ParkingWindow());
}
