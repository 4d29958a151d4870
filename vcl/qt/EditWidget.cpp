#include "EditWidget.h"

#include "Accessible.h"
#include "Backend.h"
#include "BatchedText.h"
#include "ControlWidget.h"
#include "KeptSelection.h"

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QPointer>

namespace vcl::qt {
namespace {

// Sees every event of the line edit before the line edit does: a paint, a keystroke,
// a drop.
class TEventsComing final : public QObject {
public:
    TEventsComing(QLineEdit* edit, TControl& control) : QObject(edit), FControl(control) {}

protected:
    bool eventFilter(QObject*, QEvent*) override {
        EditEventComing(FControl);
        return false;
    }

private:
    TControl& FControl;
};

// A screen reader reads a line edit's text through the accessibility bus, which asks
// the widget itself and sends it no event: before the window's thread waits for
// events, inside a batch too (a box's loop), the texts that wait are written.
void WriteWaitingTextsBeforeWaiting() {
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher == watched) return;
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { WriteWaitingTexts(); });
}

}  // namespace

TControlWidgetPtr MakeEditWidget(TControl& control) {
    TControlWidgetPtr widget = MakeWidget<QLineEdit>();
    auto* edit = static_cast<QLineEdit*>(widget->Widget.data());
    edit->setFocusPolicy(Qt::StrongFocus);
    OfferToScreenReaders(*edit);
    edit->installEventFilter(new TEventsComing(edit, control));
    // Every change, by the user, the program or a screen reader.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [&control] { EditTextChanged(control); });
    WriteWaitingTextsBeforeWaiting();
    return widget;
}

void WriteEdit(QLineEdit& edit, const QString& text) {
    const TSelection before{edit.selectionStart(), static_cast<int>(edit.selectionLength())};
    const bool cursorAtStart = edit.hasSelectedText() && edit.cursorPosition() == before.Start;
    const auto oldLength = static_cast<int>(edit.text().size());
    edit.setText(text);
    if (const std::optional<TSelection> kept = KeptSelection(before, oldLength, static_cast<int>(text.size()))) {
        // A negative length selects backwards, with the cursor at the start.
        if (cursorAtStart)
            edit.setSelection(kept->Start + kept->Length, -kept->Length);
        else
            edit.setSelection(kept->Start, kept->Length);
    }
}

}  // namespace vcl::qt
