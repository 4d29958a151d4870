// The standard controls: a label, a one-line edit and a push button.
#pragma once

#include <vcl/Controls.h>

#include <memory>

namespace vcl {
class TEditText;  // the library's copy of an edit's text
}

// Text that takes no focus. AutoSize (the default) fits the box to the caption;
// without it the caption sits in the designed box by Alignment and Layout.
//
// A label names a control for screen readers: the one FocusControl gives (a control
// on the same parent), else the edit just right of it on its row (vcl's labelling
// rule, the same on every desktop). A FocusControl that is destroyed becomes nullptr.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;

private:
    String GetCaption() const;
    void SetCaption(const String& value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(const TAlignment& value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(const bool& value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(const TTextLayout& value);
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* const& value);

    friend class TWinControl;  // clears FFocusControl as the control goes
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TTextLayout FLayout = tlTop;
    TWinControl* FFocusControl = nullptr;

public:
    TProperty<&TLabel::GetCaption, &TLabel::SetCaption> Caption{this};
    TProperty<&TLabel::GetAlignment, &TLabel::SetAlignment> Alignment{this};
    TProperty<&TLabel::GetAutoSize, &TLabel::SetAutoSize> AutoSize{this};
    TProperty<&TLabel::GetLayout, &TLabel::SetLayout> Layout{this};
    TProperty<&TLabel::GetFocusControl, &TLabel::SetFocusControl> FocusControl{this};
};

// One line of text. Text reads and writes what the edit shows; ReadOnly keeps the
// user from changing it (the program still can). The calls of one batch of
// TThread::Queue that write Text show the last text once, at the batch's end; Text
// reads what was last written, or typed.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);
    ~TEdit() override;

private:
    friend class vcl::TEditText;
    String GetText() const;
    void SetText(const String& value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(const bool& value);

    bool FReadOnly = false;
    std::unique_ptr<vcl::TEditText> FText;

public:
    TProperty<&TEdit::GetText, &TEdit::SetText> Text{this};
    TProperty<&TEdit::GetReadOnly, &TEdit::SetReadOnly> ReadOnly{this};
};

// Clicks by the mouse, and by Space or Enter while it has the focus. OnClick runs
// inside the library's dispatch: an exception it throws is shown with
// Application->ShowException and goes no further.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

    // Runs OnClick as a click would.
    void Click();

    TNotifyEvent OnClick;

private:
    String GetCaption() const;
    void SetCaption(const String& value);

public:
    TProperty<&TButton::GetCaption, &TButton::SetCaption> Caption{this};
};
