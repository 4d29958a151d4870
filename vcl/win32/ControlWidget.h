// The window behind a control on Win32. The control owns it: its deleter destroys
// the window, unless Windows has destroyed it already (a parent that went first),
// which the window's user data tells: the library's windows hold their widget there.
#pragma once

#include <vcl/Controls.h>

#include <windows.h>

#include <string>

namespace vcl {

struct TControlWidget {
    explicit TControlWidget(TControl& control) : Control(control) {}
    virtual ~TControlWidget();
    TControlWidget(const TControlWidget&) = delete;
    TControlWidget& operator=(const TControlWidget&) = delete;

    // Destroys the window unless Windows did (its children go with it); its messages
    // no longer reach the control from the start.
    void Destroy();

    TControl& Control;
    HWND Handle = nullptr;
};

}  // namespace vcl

namespace vcl::win32 {

// The window of a control; nullptr once it is gone.
HWND HandleOf(const TControl& control);

// The widget, and the control, behind one of the library's windows, or nullptr for
// any other window. The widget is whole as soon as its window is attached; the
// control, only once the control's constructor has run.
TControlWidget* WidgetOf(HWND window);
TControl* ControlOf(HWND window);

// Marks a new window as the control's, so that ControlOf finds it (in the window's
// user data, which is the library's from then on), and gives a child window an
// identifier of its own (never IDOK or IDCANCEL, which the dialog manager sends for
// Return and Escape).
void Attach(TControlWidget& widget, HWND window);

// A new child window of a standard class (EDIT, BUTTON, STATIC) for a control's widget
// (of its kind: a TControlWidget, or what derives from it), on the library's hidden
// parking window until the control is placed on a parent. Throws Exception when
// Windows refuses it.
TControlWidgetPtr MakeChildWindow(TControlWidgetPtr widget, const wchar_t* windowClass, DWORD style,
                                  DWORD extendedStyle = 0);

// A window's text, as it is kept and as UTF-8, and setting it.
std::wstring WideTextOf(HWND window);
String TextOf(HWND window);
void SetText(HWND window, const String& text);

}  // namespace vcl::win32
