// The standard controls: a label, a one-line edit and a push button.
#pragma once

#include <vcl/Controls.h>

// Text that takes no focus. AutoSize (the default) fits the box to the caption;
// without it the caption sits in the designed box by Alignment and Layout.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);

private:
    String GetCaption() const;
    void SetCaption(const String& value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(const TAlignment& value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(const bool& value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(const TTextLayout& value);

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TTextLayout FLayout = tlTop;

public:
    TProperty<&TLabel::GetCaption, &TLabel::SetCaption> Caption{this};
    TProperty<&TLabel::GetAlignment, &TLabel::SetAlignment> Alignment{this};
    TProperty<&TLabel::GetAutoSize, &TLabel::SetAutoSize> AutoSize{this};
    TProperty<&TLabel::GetLayout, &TLabel::SetLayout> Layout{this};
};

// One line of text. Text reads and writes what the edit shows; ReadOnly keeps the
// user from changing it (the program still can).
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);

private:
    String GetText() const;
    void SetText(const String& value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(const bool& value);

    bool FReadOnly = false;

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
