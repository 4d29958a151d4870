#include "ControlWidget.h"

#include "ParkingWindow.h"
#include "Utf16.h"

#include <vcl/SysUtils.h>

#include <unordered_set>

namespace vcl::win32 {
namespace {

// The library's windows hold their widget in their user data, which Windows leaves to
// whoever makes a window. Whether a window is one of them is asked of every message
// the loop and a form handle, so it is answered here, from the widgets alive and
// attached, and not by a window property: under Wine each property read is a round
// trip to the wine server. Window's thread only; never destroyed, for widgets that
// go in static destruction.
std::unordered_set<const TControlWidget*>& Attached() {
    static auto* const attached = new std::unordered_set<const TControlWidget*>;
    return *attached;
}

}  // namespace

TControlWidget* WidgetOf(HWND window) {
    auto* widget = window ? reinterpret_cast<TControlWidget*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
    return widget && Attached().contains(widget) && widget->Handle == window ? widget : nullptr;
}

HWND HandleOf(const TControl& control) {
    const HWND window = control.Widget().Handle;
    return window && IsWindow(window) ? window : nullptr;
}

TControl* ControlOf(HWND window) {
    TControlWidget* widget = WidgetOf(window);
    return widget ? &widget->Control : nullptr;
}

void Attach(TControlWidget& widget, HWND window) {
    widget.Handle = window;
    Attached().insert(&widget);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&widget));
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) {
        static LONG_PTR lastId = 99;
        lastId = lastId >= 0x7FFF ? 100 : lastId + 1;
        SetWindowLongPtrW(window, GWLP_ID, lastId);
    }
}

TControlWidgetPtr MakeChildWindow(TControlWidgetPtr widget, const wchar_t* windowClass, DWORD style,
                                  DWORD extendedStyle) {
    const HWND window = CreateWindowExW(extendedStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                        ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) throw Exception("cannot make a window for a control: error " + IntToStr(static_cast<int>(GetLastError())));
    Attach(*widget, window);
    return widget;
}

std::wstring WideTextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

String TextOf(HWND window) { return Narrow(WideTextOf(window)); }

void SetText(HWND window, const String& text) { SetWindowTextW(window, Wide(text).c_str()); }

}  // namespace vcl::win32

vcl::TControlWidget::~TControlWidget() {
    Destroy();
    win32::Attached().erase(this);
}

void vcl::TControlWidget::Destroy() {
    if (Handle && IsWindow(Handle) && win32::WidgetOf(Handle) == this) {
        SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
        DestroyWindow(Handle);
    }
    Handle = nullptr;
}
