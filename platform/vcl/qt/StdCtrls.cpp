/*
 * Backs labels, edits and push buttons with Qt's own widgets. Each constructor hands a new widget
 * to its base class, and the getters and setters for captions, text and the read-only state work
 * on that widget directly, so no second copy can drift from it. A label's alignment and layout are
 * kept in fields as well, because Qt takes the two as one value.
 */
#include "ControlWidget.h"

#include <vcl/StdCtrls.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Right-justified with tlCenter gives AlignRight | AlignVCenter; a value not tested for falls
// through to left or top.
Qt::Alignment LabelAlignment(TAlignment alignment, TTextLayout layout) {
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    const Qt::Alignment vertical = layout == tlCenter   ? Qt::AlignVCenter
                                   : layout == tlBottom ? Qt::AlignBottom
                                                        : Qt::AlignTop;
    return horizontal | vertical;
}

QString ToQt(const String& text) { return QString::fromStdString(text); }

}  // namespace

// --- TLabel ----------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, vcl::MakeWidget<QLabel>()) {
    auto* label = vcl::WidgetAs<QLabel>(*this);
    // QLabel would otherwise guess the format and render a caption that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    // Without this a QLabel centres its text vertically instead of following FLayout.
    label->setAlignment(LabelAlignment(FAlignment, FLayout));
}

String TLabel::GetCaption() const { return vcl::WidgetAs<QLabel>(*this)->text().toStdString(); }

void TLabel::SetCaption(const String& value) {
    vcl::WidgetAs<QLabel>(*this)->setText(ToQt(value));
    Changed();  // an auto-sized label takes the caption's size
}

void TLabel::SetAlignment(const TAlignment& value) {
    FAlignment = value;
    // setAlignment replaces both directions at once, so the stored layout is passed again; the
    // horizontal part alone would drop it.
    vcl::WidgetAs<QLabel>(*this)->setAlignment(LabelAlignment(FAlignment, FLayout));
}

void TLabel::SetLayout(const TTextLayout& value) {
    FLayout = value;
    vcl::WidgetAs<QLabel>(*this)->setAlignment(LabelAlignment(FAlignment, FLayout));
}

// --- TEdit -----------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, vcl::MakeWidget<QLineEdit>()) {
    vcl::WidgetOf(*this)->setFocusPolicy(Qt::StrongFocus);
}

String TEdit::GetText() const { return vcl::WidgetAs<QLineEdit>(*this)->text().toStdString(); }

// QLineEdit's setText also moves the cursor to the end and clears the selection and the undo
// history.
void TEdit::SetText(const String& value) { vcl::WidgetAs<QLineEdit>(*this)->setText(ToQt(value)); }

bool TEdit::GetReadOnly() const { return vcl::WidgetAs<QLineEdit>(*this)->isReadOnly(); }

void TEdit::SetReadOnly(const bool& value) { vcl::WidgetAs<QLineEdit>(*this)->setReadOnly(value); }

// --- TButton ---------------------------------------------------------------------

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner, vcl::MakeWidget<QPushButton>()) {
    auto* button = vcl::WidgetAs<QPushButton>(*this);
    button->setFocusPolicy(Qt::StrongFocus);
    // Space clicks a focused push button by itself; Enter only an auto-default one.
    button->setAutoDefault(true);
    // The button is also the connection's context, so the connection ends with the widget.
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

String TButton::GetCaption() const { return vcl::WidgetAs<QPushButton>(*this)->text().toStdString(); }

void TButton::SetCaption(const String& value) { vcl::WidgetAs<QPushButton>(*this)->setText(ToQt(value)); }
