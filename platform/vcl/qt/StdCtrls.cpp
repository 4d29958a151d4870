#include "ControlWidget.h"

#include <vcl/StdCtrls.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

Qt::Alignment labelAlignment(TAlignment alignment, TTextLayout layout) {
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    const Qt::Alignment vertical = layout == tlCenter   ? Qt::AlignVCenter
                                   : layout == tlBottom ? Qt::AlignBottom
                                                        : Qt::AlignTop;
    return horizontal | vertical;
}

QString toQt(const String& text) { return QString::fromStdString(text); }

}  // namespace

// --- TLabel ----------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, vcl::makeWidget<QLabel>()) {
    auto* label = vcl::widgetAs<QLabel>(*this);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(labelAlignment(FAlignment, FLayout));
}

String TLabel::GetCaption() const { return vcl::widgetAs<QLabel>(*this)->text().toStdString(); }

void TLabel::SetCaption(const String& value) {
    vcl::widgetAs<QLabel>(*this)->setText(toQt(value));
    Changed();  // an auto-sized label takes the caption's size
}

void TLabel::SetAlignment(const TAlignment& value) {
    FAlignment = value;
    vcl::widgetAs<QLabel>(*this)->setAlignment(labelAlignment(FAlignment, FLayout));
}

void TLabel::SetAutoSize(const bool& value) {
    FAutoSize = value;
    Changed();
}

void TLabel::SetLayout(const TTextLayout& value) {
    FLayout = value;
    vcl::widgetAs<QLabel>(*this)->setAlignment(labelAlignment(FAlignment, FLayout));
}

// --- TEdit -----------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, vcl::makeWidget<QLineEdit>()) {
    vcl::widgetOf(*this)->setFocusPolicy(Qt::StrongFocus);
}

String TEdit::GetText() const { return vcl::widgetAs<QLineEdit>(*this)->text().toStdString(); }

void TEdit::SetText(const String& value) { vcl::widgetAs<QLineEdit>(*this)->setText(toQt(value)); }

bool TEdit::GetReadOnly() const { return vcl::widgetAs<QLineEdit>(*this)->isReadOnly(); }

void TEdit::SetReadOnly(const bool& value) { vcl::widgetAs<QLineEdit>(*this)->setReadOnly(value); }

// --- TButton ---------------------------------------------------------------------

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner, vcl::makeWidget<QPushButton>()) {
    auto* button = vcl::widgetAs<QPushButton>(*this);
    button->setFocusPolicy(Qt::StrongFocus);
    // Space clicks a focused push button by itself; Enter only an auto-default one.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

String TButton::GetCaption() const { return vcl::widgetAs<QPushButton>(*this)->text().toStdString(); }

void TButton::SetCaption(const String& value) { vcl::widgetAs<QPushButton>(*this)->setText(toQt(value)); }
