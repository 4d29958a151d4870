// The top-level window of a form on Win32: a window of a class named after the form's
// class, whose client area holds the form's controls as child windows, painted in the
// design's colours and font. Its window procedure (FormProcedure) is thin: one
// handler a message, each inside the library's dispatch, so that no exception crosses
// it.
#pragma once

#include "ControlWidget.h"

#include <vcl/Forms.h>

#include <windows.h>

namespace vcl::win32 {

// A form's window and what it paints with.
struct TFormWindow : TControlWidget {
    using TControlWidget::TControlWidget;
    ~TFormWindow() override;

    // The form's colours as the system gives them now (clBtnFace and the like follow
    // it), and the brush that paints its background in them.
    void TakeColours(const TForm& form);

    HFONT Font = nullptr;
    HBRUSH Background = nullptr;
    COLORREF BackColor = 0;
    COLORREF TextColor = 0;
    HWND Focus = nullptr;  // the control that had the focus when the form was last active
    int Dpi = 96;          // the density of the monitor it is on, which it is realised at
};

TFormWindow& WindowOf(const TForm& form);

// The window procedure of every form's class.
LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vcl::win32
