#include "EditWidget.h"

#include "Backend.h"
#include "KeptSelection.h"
#include "Utf16.h"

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

void WriteEdit(HWND edit, const String& text) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const int oldLength = GetWindowTextLengthW(edit);
    const std::wstring wide = Wide(text);
    SetWindowTextW(edit, wide.c_str());
    const TSelection before{static_cast<int>(start), static_cast<int>(end - start)};
    if (const std::optional<TSelection> kept = KeptSelection(before, oldLength, static_cast<int>(wide.size())))
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(kept->Start), static_cast<LPARAM>(kept->Start + kept->Length));
}

}  // namespace vcl::win32
