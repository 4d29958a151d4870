// What screen readers see of the library's labels and edits on Qt, through Qt's
// accessibility (on Linux the AT-SPI bus).
//
// Qt's own interfaces would name a field only by a QLabel buddy, which also makes a "&"
// in the label's caption a mnemonic (the library shows captions as they are), and would
// let a screen reader write a read-only edit (its editable-text interface writes any
// QLineEdit, and the bus then calls it editable). So the library's labels and edits get
// interfaces of the library's own: a field is named by its label (its accessible name
// is the label's caption) with the relations both ways, labelled-by and label-for; a
// read-only edit is read-only on the bus, without the editable-text interface, so that
// nothing can write it through the bus; an editable one is as Qt's.
#pragma once

#include <QLabel>
#include <QWidget>

namespace vcl::qt {

// Marks a new label's or edit's widget as the library's, for its interface of the
// library's own. Call before the widget is shown or asked for.
void OfferToScreenReaders(QWidget& widget);

// Has screen readers name the field by the label (nullptr: by none).
void NameByLabel(QWidget& field, QLabel* label);

}  // namespace vcl::qt
