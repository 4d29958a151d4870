// What a screen reader may do with an edit on Qt, through the library's interface on
// the accessibility bus (vcl/qt/Accessible.h): read, select and write an editable edit;
// read and select a read-only one, which nothing writes.
#include "FormFixture.h"

#include <QtSupport.h>

#include <QAccessible>
#include <QLineEdit>

namespace {

QAccessibleInterface* accessible(const TControl* control) {
    return QAccessible::queryAccessibleInterface(test::widget(control));
}

TEST_F(FormTest, AScreenReaderWritesAnEditableEditButNoReadOnlyOne) {
    QAccessibleInterface* const name = accessible(form->EditName);
    ASSERT_NE(name->editableTextInterface(), nullptr);
    name->editableTextInterface()->replaceText(0, 5, "Earth");
    EXPECT_EQ(form->EditName->Text, "Earth");
    name->editableTextInterface()->insertText(5, "!");
    name->editableTextInterface()->deleteText(0, 1);
    EXPECT_EQ(form->EditName->Text, "arth!");
    EXPECT_TRUE(name->state().editable);

    QAccessibleInterface* const echo = accessible(form->EditEcho);  // read-only
    EXPECT_EQ(echo->editableTextInterface(), nullptr);
    EXPECT_TRUE(echo->state().readOnly);
    EXPECT_FALSE(echo->state().editable);
}

TEST_F(FormTest, AScreenReaderReadsAndSelectsAReadOnlyEdit) {
    ASSERT_TRUE(test::show(form.get()));
    form->EditEcho->Text = "Hello";
    QAccessibleTextInterface* const text = accessible(form->EditEcho)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(accessible(form->EditEcho)->text(QAccessible::Value), "Hello");
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(1, 4), "ell");

    text->setSelection(0, 1, 3);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->selectionCount(), 1);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    EXPECT_EQ(static_cast<QLineEdit*>(test::widget(form->EditEcho))->selectedText(), "el");
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // Each character where the edit draws it, on the screen.
    const QRect edit(test::widget(form->EditEcho)->mapToGlobal(QPoint()), test::widget(form->EditEcho)->size());
    for (int offset = 0; offset < 5; ++offset) {
        const QRect character = text->characterRect(offset);
        EXPECT_TRUE(edit.contains(character)) << offset;
        EXPECT_EQ(text->offsetAtPoint(character.topLeft() + QPoint(1, character.height() / 2)), offset);
    }
}

}  // namespace
