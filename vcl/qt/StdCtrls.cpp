// The standard controls on Qt: a QLabel, a QLineEdit and a QPushButton.
#include "Accessible.h"
#include "Backend.h"
#include "ControlWidget.h"
#include "EditWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vcl {

// Labels and buttons are finished here, while an edit comes whole from MakeEditWidget. The
// button's click handler keeps a reference to the control, so the control must outlive the button;
// with the button as context, the connection ends when the button is destroyed.
TControlWidgetPtr MakeControlWidget(TControl& control, TControlKind kind) {
    switch (kind) {
    case TControlKind::Label: {
        TControlWidgetPtr widget = qt::MakeWidget<QLabel>();
        auto* label = static_cast<QLabel*>(widget->Widget.data());
        // By default a QLabel guesses the format, and a caption such as "<b>x</b>" would lose its
        // tags and show a bold x.
        label->setTextFormat(Qt::PlainText);
        label->setFocusPolicy(Qt::NoFocus);
        qt::OfferToScreenReaders(*label);
        return widget;
    }
    case TControlKind::Edit: return qt::MakeEditWidget(control);
    case TControlKind::Button: {
        TControlWidgetPtr widget = qt::MakeWidget<QPushButton>();
        auto* button = static_cast<QPushButton*>(widget->Widget.data());
        button->setFocusPolicy(Qt::StrongFocus);
        // Space clicks a focused push button by itself; Enter only an auto-default one.
        button->setAutoDefault(true);
        // Called once the button is whole: a click needs a TButton.
        QObject::connect(button, &QPushButton::clicked, button, [&control] { ButtonClicked(static_cast<TButton&>(control)); });
        return widget;
    }
    }
    // Reached only by a value outside the three kinds, since each case returns.
    throw Exception("no widget for this kind of control");
}

// Tries each widget class in turn. A null widget fails every cast and gives an empty string.
String ControlText(const TControl& control) {
    const QWidget* widget = qt::WidgetOf(control);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text().toStdString();
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) return button->text().toStdString();
    return widget ? widget->windowTitle().toStdString() : String();  // a form's window
}

// Picks the setter by the same casts as ControlText, so what is written here is read back from the
// same property. With no widget the text is dropped silently.
void SetControlText(TControl& control, const String& text) {
    QWidget* widget = qt::WidgetOf(control);
    const QString value = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        qt::WriteEdit(*edit, value);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        button->setText(value);
    else if (widget)
        widget->setWindowTitle(value);
}

// Values not tested for fall to left and top: taCenter with tlBottom gives AlignHCenter |
// AlignBottom, taLeftJustify with tlTop gives AlignLeft | AlignTop.
void AlignLabel(TLabel& label, TAlignment alignment, TTextLayout layout) {
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    const Qt::Alignment vertical = layout == tlCenter   ? Qt::AlignVCenter
                                   : layout == tlBottom ? Qt::AlignBottom
                                                        : Qt::AlignTop;
    qt::WidgetAs<QLabel>(label)->setAlignment(horizontal | vertical);
}

// The user can still select and copy a read-only text, and the program can still set it.
void SetEditReadOnly(TEdit& edit, bool readOnly) { qt::WidgetAs<QLineEdit>(edit)->setReadOnly(readOnly); }

}  // namespace vcl
