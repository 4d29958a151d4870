#include "EditWidget.h"

#include "Backend.h"

#include <vcl/SysUtils.h>

namespace vcl::win32 {
namespace {

// The EDIT class's own procedure, which ours wraps: the same for every EDIT.
WNDPROC editProcedure = nullptr;

LRESULT CALLBACK WrappedEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TControlWidget* widget = WidgetOf(window);
    // Going, or gone: Windows destroys the window (its parent went first), and a text
    // that waits is written nowhere.
    if (!widget || message == WM_NCDESTROY) return CallWindowProcW(editProcedure, window, message, wParam, lParam);
    TControl& edit = widget->Control;
    EditEventComing(edit);
    const LRESULT result = CallWindowProcW(editProcedure, window, message, wParam, lParam);
    EditTextChanged(edit);
    return result;
}

}  // namespace

TControlWidgetPtr MakeEditWidget(TControl& control, DWORD style, DWORD extendedStyle) {
    TControlWidgetPtr widget = MakeChildWindow(TControlWidgetPtr(new TControlWidget(control)), L"EDIT", style, extendedStyle);
    const auto own = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(widget->Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WrappedEditProcedure)));
    // Unwrapped, the copy would never learn what the user types.
    if (!own) throw Exception("cannot wrap an edit's window: error " + IntToStr(static_cast<int>(GetLastError())));
    if (!editProcedure) editProcedure = own;
    return widget;
}

}  // namespace vcl::win32
