// Controls: what sits on a form, realised by a widget of the desktop.
//
// Left, Top, Width and Height are in the pixels of the form's design, at its
// PixelsPerInch; the library scales them to the screen when it realises the form.
// Everything here runs on the window's thread.
#pragma once

#include <vcl/Classes.h>
#include <vcl/Graphics.h>

#include <memory>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TWinControl;
class TForm;
class TLabel;

namespace vcl {
struct TControlWidget;  // the widget behind a control, known to the library's backend only
struct TControlWidgetDeleter {
    void operator()(TControlWidget* widget) const;  // has the backend destroy it
};
using TControlWidgetPtr = std::unique_ptr<TControlWidget, TControlWidgetDeleter>;
}

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Places the control on a parent (nullptr: on none); the form it ends up on
    // realises it.
    void SetParent(TWinControl* AParent);

    // The form the control is on, or nullptr. A form is its own.
    TForm* ParentForm() const;

    // For the library and its tests; opaque to everyone else.
    vcl::TControlWidget& Widget() const { return *FWidget; }

protected:
    // widget: the control's widget, which the derived class has its backend make.
    TControl(TComponent* AOwner, vcl::TControlWidgetPtr widget);

    // Something that shows has changed: the form realises itself again, unless it is
    // still loading its design.
    void Changed();

private:
    friend class TFont;  // a font's change is its control's
    int GetLeft() const { return FLeft; }
    void SetLeft(const int& value) { SetBound(FLeft, value); }
    int GetTop() const { return FTop; }
    void SetTop(const int& value) { SetBound(FTop, value); }
    int GetWidth() const { return FWidth; }
    void SetWidth(const int& value) { SetBound(FWidth, value); }
    int GetHeight() const { return FHeight; }
    void SetHeight(const int& value) { SetBound(FHeight, value); }
    void SetBound(int& bound, int value);  // a form's own bounds place its window

    vcl::TControlWidgetPtr FWidget;
    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;

public:
    TProperty<&TControl::GetLeft, &TControl::SetLeft> Left{this};
    TProperty<&TControl::GetTop, &TControl::SetTop> Top{this};
    TProperty<&TControl::GetWidth, &TControl::SetWidth> Width{this};
    TProperty<&TControl::GetHeight, &TControl::SetHeight> Height{this};
};

// A control that can take the focus and hold other controls. Tab moves the focus
// through the controls of a parent by ascending TabOrder (ties, and controls without
// one, in the order they were placed).
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(static_cast<std::size_t>(Index)); }

protected:
    TWinControl(TComponent* AOwner, vcl::TControlWidgetPtr widget);

private:
    friend class TControl;  // keeps FControls as parents change
    friend class TLabel;    // keeps FLabels as a label's FocusControl changes
    int GetTabOrder() const { return FTabOrder; }
    void SetTabOrder(const int& value) {
        FTabOrder = value;
        Changed();
    }

    std::vector<TControl*> FControls;
    std::vector<TLabel*> FLabels;  // the labels whose FocusControl this is
    int FTabOrder = -1;  // none

public:
    TProperty<&TWinControl::GetTabOrder, &TWinControl::SetTabOrder> TabOrder{this};
};
