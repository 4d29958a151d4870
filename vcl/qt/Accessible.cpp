#include "Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>

namespace vcl::qt {
namespace {

// Marks the library's widgets, for the factory to know them.
constexpr char kLibraryWidget[] = "vcl.widget";

// Kept on each end of a naming, a child of that end's widget, so that it goes with
// it: on the field, the label that names it; on the label, the field it names.
class TNaming final : public QObject {
public:
    TNaming(QWidget& end, QWidget& other) : QObject(&end), Other(&other) {}
    QPointer<QWidget> Other;
};

TNaming* NamingOf(const QWidget& widget) {
    for (QObject* child : widget.children())
        if (auto* naming = dynamic_cast<TNaming*>(child)) return naming;
    return nullptr;
}

QWidget* OtherEnd(const QWidget& widget) {
    const TNaming* naming = NamingOf(widget);
    return naming ? naming->Other.data() : nullptr;
}

void SetOtherEnd(QWidget& widget, QWidget* other) {
    delete NamingOf(widget);
    if (other) new TNaming(widget, *other);
}

using TRelations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Adds the relation to the naming's other end, where the match asks for it.
TRelations WithNaming(TRelations relations, const QWidget& widget, QAccessible::Relation relation,
                      QAccessible::Relation match) {
    if (match & relation)
        if (QWidget* other = OtherEnd(widget))
            if (QAccessibleInterface* end = QAccessible::queryAccessibleInterface(other)) relations.append({end, relation});
    return relations;
}

class TAccessibleLabel final : public QAccessibleWidget {
public:
    explicit TAccessibleLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    TRelations relations(QAccessible::Relation match) const override {
        return WithNaming(QAccessibleWidget::relations(match), *widget(), QAccessible::Labelled, match);
    }
};

// A line edit's text as a screen reader reads, selects and (unless it is read-only)
// writes it. Offsets are the line edit's, in UTF-16 units.
class TAccessibleEdit final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(t);  // the name: the accessible name, which is the label's
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !Edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    TRelations relations(QAccessible::Relation match) const override {
        return WithNaming(QAccessibleWidget::relations(match), *widget(), QAccessible::Label, match);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return Edit()->isReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // --- The text --------------------------------------------------------------------

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + Edit()->selectionLength();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override {
        return Edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }

    // Measured from where the cursor stands, which the line edit tells wherever its text
    // has scrolled to (a rectangle centred on the cursor's line), on the screen.
    QRect characterRect(int offset) const override {
        QLineEdit* edit = Edit();
        const QString text = edit->text();
        if (offset < 0 || offset >= text.size()) return {};
        const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics = edit->fontMetrics();
        const int x = cursor.x() + cursor.width() / 2 + metrics.horizontalAdvance(text.left(offset)) -
                      metrics.horizontalAdvance(text.left(edit->cursorPosition()));
        const QRect local(x, cursor.y(), metrics.horizontalAdvance(text.at(offset)), cursor.height());
        return QRect(edit->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }

    // One run without attributes over the whole text.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // --- Writing, where the edit is not read-only -------------------------------------

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (Edit()->isReadOnly()) return;
        Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }
};

QAccessibleInterface* LibraryInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(kLibraryWidget).toBool()) return nullptr;
    if (className == QLatin1String("QLineEdit")) return new TAccessibleEdit(static_cast<QLineEdit*>(widget));
    if (className == QLatin1String("QLabel")) return new TAccessibleLabel(static_cast<QLabel*>(widget));
    return nullptr;
}

}  // namespace

void OfferToScreenReaders(QWidget& widget) {
    // Asked before Qt's own factories, installed with the application.
    static const bool installed = (QAccessible::installFactory(&LibraryInterface), true);
    (void)installed;
    widget.setProperty(kLibraryWidget, true);
}

void NameByLabel(QWidget& field, QLabel* label) {
    if (QWidget* old = OtherEnd(field); old != label) {
        if (old) SetOtherEnd(*old, nullptr);
        if (label) {
            if (QWidget* named = OtherEnd(*label)) {
                SetOtherEnd(*named, nullptr);
                named->setAccessibleName({});
            }
            SetOtherEnd(*label, &field);
        }
        SetOtherEnd(field, label);
    }
    // Set only when it changes: each change is an event on the bus.
    if (const QString name = label ? label->text() : QString(); field.accessibleName() != name)
        field.setAccessibleName(name);
}

}  // namespace vcl::qt
