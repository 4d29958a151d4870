#include "EditWidget.h"

#include <vcl/SysUtils.h>

#include <algorithm>
#include <vector>

namespace vcl::win32 {
namespace {

struct TEditWindow : TControlWidget {
    using TControlWidget::TControlWidget;
    ~TEditWindow() override;

    void Read();   // the copy from the EDIT
    void Write();  // the copy to the EDIT

    String Text;           // the library's copy, when not Stale
    bool Stale = true;     // the EDIT may hold other text than the copy
    bool Waiting = false;  // the copy is yet to be written to the EDIT
};

// The EDIT class's own procedure, which ours wraps: the same for every EDIT.
WNDPROC editProcedure = nullptr;

int holds = 0;
// The edits whose Waiting is set; never destroyed, for edits that go in static
// destruction.
std::vector<TEditWindow*>& waiting = *new std::vector<TEditWindow*>;

TEditWindow::~TEditWindow() {
    std::erase(waiting, this);
    Waiting = false;
    Destroy();  // while this is still a TEditWindow
}

void TEditWindow::Read() {
    Text = TextOf(Handle);
    Stale = false;
}

void TEditWindow::Write() {
    Waiting = false;
    std::erase(waiting, this);
    SetText(Handle, Text);  // a message like any other: the copy is stale after it
}

LRESULT CALLBACK WrappedEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* edit = dynamic_cast<TEditWindow*>(WidgetOf(window));
    if (!edit) return CallWindowProcW(editProcedure, window, message, wParam, lParam);  // going
    if (message == WM_NCDESTROY) {
        // Windows destroys the window (its parent went first): nothing waits for it.
        std::erase(waiting, edit);
        edit->Waiting = false;
        edit->Stale = true;
        return CallWindowProcW(editProcedure, window, message, wParam, lParam);
    }
    if (edit->Waiting) edit->Write();
    const LRESULT result = CallWindowProcW(editProcedure, window, message, wParam, lParam);
    edit->Stale = true;
    return result;
}

TEditWindow& EditWindowOf(const TControl& edit) { return static_cast<TEditWindow&>(edit.Widget()); }

}  // namespace

TControlWidgetPtr MakeEditWindow(TControl& control, DWORD style, DWORD extendedStyle) {
    TControlWidgetPtr widget = MakeChildWindow(TControlWidgetPtr(new TEditWindow(control)), L"EDIT", style, extendedStyle);
    const auto own = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(widget->Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WrappedEditProcedure)));
    // Unwrapped, the copy would never learn what the user types.
    if (!own) throw Exception("cannot wrap an edit's window: error " + IntToStr(static_cast<int>(GetLastError())));
    if (!editProcedure) editProcedure = own;
    return widget;
}

bool IsEditWindow(const TControl& control) { return dynamic_cast<const TEditWindow*>(&control.Widget()) != nullptr; }

String EditText(const TControl& edit) {
    TEditWindow& window = EditWindowOf(edit);
    if (window.Stale && HandleOf(edit)) window.Read();
    return window.Text;
}

void SetEditText(TControl& edit, const String& text) {
    TEditWindow& window = EditWindowOf(edit);
    window.Text = text;
    window.Stale = false;
    if (!HandleOf(edit)) return;
    if (holds == 0) {
        window.Write();
    } else if (!window.Waiting) {
        window.Waiting = true;
        waiting.push_back(&window);
    }
}

void HoldEditTexts() { ++holds; }

void ReleaseEditTexts() {
    if (holds > 0) --holds;
    // Each write may run code of ours (the form's notifications): take them one by one.
    while (!waiting.empty()) waiting.back()->Write();
}

}  // namespace vcl::win32
