/*
 * Links controls and windows in both directions: the widget holds the handle, and a window
 * property leads back from the handle to the widget. MakeChildWindow creates a control's window
 * and Attach sets both links, which Destroy undoes. The text functions convert between the
 * library's UTF-8 and the UTF-16 of the wide Windows calls.
 */
#include "Handle.h"

#include "Backend.h"
#include "Desktop.h"

#include <vcl/SysUtils.h>

namespace vcl {
namespace {

// The property that marks a window as a control's: its TControlWidget.
const wchar_t kControlProperty[] = L"vcl.control";

}  // namespace

void TControlWidget::Destroy() {
    // A parent's destruction takes its children along, and Windows may reuse a handle, so the
    // window is destroyed only while its property still names this widget.
    if (Handle && IsWindow(Handle) && GetPropW(Handle, kControlProperty) == this) {
        // Removed first, so that messages sent during DestroyWindow no longer reach the control
        // through ControlOf.
        RemovePropW(Handle, kControlProperty);
        DestroyWindow(Handle);
    }
    Handle = nullptr;
}

void DestroyWidget(TControlWidget* widget) { delete widget; }

HWND HandleOf(const TControl& control) {
    const HWND window = control.Widget().Handle;
    return window && IsWindow(window) ? window : nullptr;
}

// A window without the property, such as one the library did not attach, gives null.
TControl* ControlOf(HWND window) {
    auto* widget = static_cast<TControlWidget*>(GetPropW(window, kControlProperty));
    return widget ? &widget->Control : nullptr;
}

void Attach(TControlWidget& widget, HWND window) {
    widget.Handle = window;
    SetPropW(window, kControlProperty, &widget);
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) {
        static LONG_PTR lastId = 99;
        // Ids run from 100 to 0x7FFF and then start at 100 again, which keeps them clear of IDOK
        // (1) and IDCANCEL (2).
        lastId = lastId >= 0x7FFF ? 100 : lastId + 1;
        SetWindowLongPtrW(window, GWLP_ID, lastId);
    }
}

TControlWidgetPtr MakeChildWindow(TControl& control, const wchar_t* windowClass, DWORD style,
                                  DWORD extendedStyle) {
    Application->Initialize();  // every window of the library is made after it
    TControlWidgetPtr widget(new TControlWidget(control));
    // A WS_CHILD window cannot be created without a parent, so the parking window serves as the
    // first one.
    const HWND window = CreateWindowExW(extendedStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                        ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) throw Exception("cannot make a window for a control: error " + IntToStr(static_cast<int>(GetLastError())));
    Attach(*widget, window);
    return widget;
}


std::wstring Wide(const String& text) {
    if (text.empty()) return {};
    // The first call measures and the second fills: the two bytes of "é" give a size of 1. Empty
    // text returns earlier because the conversion rejects a length of zero.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

String Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    String narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::wstring WideTextOf(HWND window) {
    // One character more for the terminator that GetWindowTextW writes; the resize then keeps what
    // was copied, so "abc" reserves 4 and keeps 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

String TextOf(HWND window) { return Narrow(WideTextOf(window)); }

void SetText(HWND window, const String& text) { SetWindowTextW(window, Wide(text).c_str()); }

}  // namespace vcl
