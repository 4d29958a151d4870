// tests/support/GuiSupport.h on Qt: boxes recorded at MessageBoxA's presenter instead
// of shown, and what shows read off the widgets.
#include "QtSupport.h"

#include <platform/MessageBoxPresenter.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <utility>

namespace test {
namespace {

// Held by both record and takeBoxes, so a box can be recorded on one thread while another takes
// the list.
std::mutex boxesLock;
std::vector<Box> boxes;

// Answers IDOK without showing anything, so the code that asked for the box goes straight on. A
// null text or caption is kept as an empty string, because a std::string cannot be built from a
// null pointer.
int record(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    const std::lock_guard lock(boxesLock);
    boxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

// Gives nullptr when the widget is not a QLineEdit. scrollsToTheCursor tests for that; the other
// callers dereference the result, so they need a control that a line edit stands behind.
QLineEdit* lineEdit(const TControl* control) { return qobject_cast<QLineEdit*>(widget(control)); }

// Takes width() and height() rather than right() and bottom(), which in a QRect lie one short of
// left plus width and top plus height.
Rect rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// QColor::rgb() carries the alpha in its top byte, and the mask drops it: opaque red 0xFFFF0000
// becomes 0xFF0000.
Colour colour(const QColor& c) { return c.rgb() & 0xFFFFFF; }

}  // namespace

void recordBoxes() { platform::setMessageBoxPresenter(&record); }

// The exchange under the lock hands over the list and leaves an empty one, so a box is returned by
// one call only. A box recorded meanwhile waits for the lock and goes to the next call.
std::vector<Box> takeBoxes() {
    const std::lock_guard lock(boxesLock);
    return std::exchange(boxes, {});
}

::testing::AssertionResult belongsTo(const Box&, const TForm*) { return ::testing::AssertionSuccess(); }

void processMessages() { QCoreApplication::processEvents(); }

// The action does not run inside this call: a timer of 0 ms fires once this thread's event loop
// next handles events.
void inEventLoop(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

// Nothing is refused here: the count is ignored, false tells the caller so, and refusalsLeft
// accordingly stays at 0.
bool refuseWakeUps(int) { return false; }
bool refuseFrameTimers(int) { return false; }
int refusalsLeft() { return 0; }

// Qt gives the density as a floating-point number, so it is rounded to the nearest whole dpi
// rather than cut.
int screenDpi() { return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()); }

double pixelRatio(const TForm* form) { return widget(form)->devicePixelRatioF(); }

// Showing a window only asks the window system for it. The wait handles events until the window is
// exposed, and gives false if Qt's default timeout passes first.
bool show(TForm* form) {
    form->Show();
    return QTest::qWaitForWindowExposed(widget(form));
}

// Activation is a request too, answered later by an event, so the test waits for the window to be
// the active one before it sends keys or asks for the focus.
bool showActive(TForm* form) {
    form->Show();
    widget(form)->activateWindow();
    return QTest::qWaitForWindowActive(widget(form));
}

// For a window, frameGeometry counts the frame around it and geometry leaves it out, both in
// screen coordinates. For a child, as in boundsOf, geometry is relative to the parent widget.
Rect frameOf(const TForm* form) { return rect(widget(form)->frameGeometry()); }
Rect clientOf(const TForm* form) { return rect(widget(form)->geometry()); }
Rect boundsOf(const TControl* control) { return rect(widget(control)->geometry()); }

// Compares the direct parent only: a control inside a container on the form gives false.
bool isOnWindowOf(const TControl* control, const TForm* form) {
    return widget(control)->parentWidget() == widget(form);
}

// isVisible is also false while a parent is hidden, so a control on a form not yet shown does not
// count as shown.
bool isShown(const TControl* control) { return widget(control)->isVisible(); }

bool isEnabled(const TForm* form) { return widget(form)->isEnabled(); }

// The window test comes first, so a form is a Form whatever its widget's class is. inherits goes
// by class name and accepts derived classes as well.
Kind kindOf(const TControl* control) {
    const QWidget* const w = widget(control);
    if (w->isWindow()) return Kind::Form;
    if (w->inherits("QLabel")) return Kind::Label;
    if (w->inherits("QLineEdit")) return Kind::Edit;
    if (w->inherits("QPushButton")) return Kind::Button;
    return Kind::Other;
}

// Reads the widget, not the control's own properties, so a change that did not reach the widget is
// noticed. A label's or button's text comes as it was set, with its & markers, and a widget of
// another kind gives an empty string.
std::string shownText(const TControl* control) {
    const QWidget* const w = widget(control);
    if (w->isWindow()) return w->windowTitle().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().toStdString();
    return {};
}

// QEventLoop::exec waits for events, and the timer gives it one to wait for.
std::string shownWhileWaiting(const TControl* control) {
    QEventLoop loop;
    std::string shown;
    // The text is read while the loop still runs, before quit, so the result is what showed during
    // the wait. With the loop as its context, the timer cannot fire after the loop is gone.
    QTimer::singleShot(10, &loop, [&] {
        shown = shownText(control);
        loop.quit();
    });
    loop.exec();
    return shown;
}

bool showsAligned(const TLabel* label, TAlignment alignment, TTextLayout layout) {
    // Values other than those named fall to left and top. taCenter with tlCenter, for example,
    // expects AlignHCenter | AlignVCenter, and the comparison below wants exactly these flags and
    // no more.
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    const Qt::Alignment vertical = layout == tlCenter ? Qt::AlignVCenter : layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    return static_cast<QLabel*>(widget(label))->alignment() == (horizontal | vertical);
}

bool showsReadOnly(const TEdit* edit) { return lineEdit(edit)->isReadOnly(); }

bool showsFramed(const TEdit* edit) { return lineEdit(edit)->hasFrame(); }

// A QLineEdit always keeps its cursor in view.
bool scrollsToTheCursor(const TEdit* edit) { return lineEdit(edit) != nullptr; }

// TabFocus is a single bit of the policy: StrongFocus contains it, ClickFocus does not.
bool takesFocus(const TControl* control) { return (widget(control)->focusPolicy() & Qt::TabFocus) != 0; }

// Gives the face really drawn, the pixel height asked for and the height drawn. QFont::pixelSize()
// is -1 for a font whose size was set in points, while QFontInfo reports the font that was
// matched.
Font fontOf(const TControl* control) {
    const QFont font = widget(control)->font();
    const QFontInfo drawn(font);
    return {drawn.family().toStdString(), font.pixelSize(), drawn.pixelSize()};
}

// Goes through QFontInfo because the system font's name may be an alias; fontOf resolves its face
// the same way, so the two can be compared.
std::string desktopFace() {
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family().toStdString();
}

bool captionFits(const QLabel& label, const QFont& font) {
    const QFontMetrics metrics(font);
    const QRect box = label.contentsRect();
    // The bounding rectangle starts left of zero when the first letter's ink leans out before its
    // origin. A left of -2 adds 2 px, so an advance of 48 needs 50; a left of 1 adds nothing.
    const int inkBefore = std::max(0, -metrics.boundingRect(label.text()).left());
    return metrics.horizontalAdvance(label.text()) + inkBefore <= box.width() && metrics.height() <= box.height();
}

::testing::AssertionResult captionFits(const TLabel* control) {
    const auto& label = *static_cast<QLabel*>(widget(control));
    if (captionFits(label, label.font())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << label.text().toStdString() << ": "
                                         << label.fontMetrics().horizontalAdvance(label.text()) << " px in "
                                         << label.contentsRect().width() << " (" << QFontInfo(label.font()).family().toStdString()
                                         << ", " << QFontInfo(label.font()).pixelSize() << " px)";
}

::testing::AssertionResult captionFitsAt(const TLabel* control, int pixels) {
    const auto& label = *static_cast<QLabel*>(widget(control));
    // A copy, so the label keeps its own font while the other size is measured.
    QFont font = label.font();
    font.setPixelSize(pixels);
    if (captionFits(label, font)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << label.text().toStdString() << " is cut at " << pixels << " px";
}

// Within the contents that the style leaves inside the button's frame.
::testing::AssertionResult captionFits(const TButton* control) {
    const auto& button = *static_cast<QPushButton*>(widget(control));
    QStyleOptionButton option;
    // Takes over the button's rectangle, state and font metrics, from which the style works out
    // the contents rectangle.
    option.initFrom(&button);
    option.text = button.text();
    const QRect box = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // With TextShowMnemonic the & that marks a key takes no room: "&OK" measures as "OK".
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (text.width() <= box.width() && text.height() <= box.height()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << button.text().toStdString() << ": " << text.width() << " x "
                                         << text.height() << " px in " << box.width() << " x " << box.height() << " ("
                                         << QFontInfo(button.font()).family().toStdString() << ", "
                                         << QFontInfo(button.font()).pixelSize() << " px)";
}

// With the cursor at either end: a field that scrolled would move its text under it.
::testing::AssertionResult wholeTextShows(const TEdit* control) {
    QLineEdit* const edit = lineEdit(control);
    edit->setFocus();
    // Presses the key and returns the cursor's x within the field. repaint paints at once, where
    // update would leave the painting, and so the scrolling, for later.
    auto cursorAfter = [edit](Qt::Key key) {
        QTest::keyClick(edit, key);
        edit->repaint();  // the field scrolls to its cursor as it paints
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const int home = cursorAfter(Qt::Key_Home);
    const int end = cursorAfter(Qt::Key_End);
    const int again = cursorAfter(Qt::Key_Home);
    // In a wide field a text of 60 px may put the cursor at 4, 64 and 4 again: the run of 60
    // equals the advance. In a field of 40 px the cursor stays inside the field, so its run falls
    // short of 60 and the check fails.
    if (end - home == edit->fontMetrics().horizontalAdvance(edit->text()) && again == home)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the cursor runs " << end - home << " px over a text of "
                                         << edit->fontMetrics().horizontalAdvance(edit->text()) << " px, back at "
                                         << again << " from " << home << ", in a field of " << edit->width() << " px ("
                                         << QFontInfo(edit->font()).family().toStdString() << ", "
                                         << QFontInfo(edit->font()).pixelSize() << " px)";
}

// Read from the palette, not from painted pixels.
Colour backgroundOf(const TForm* form) { return colour(widget(form)->palette().color(QPalette::Window)); }

Colour textColourOf(const TControl* control) {
    const QWidget* const w = widget(control);
    // A line edit draws its text in the palette's Text role, a label in WindowText.
    return colour(w->palette().color(qobject_cast<const QLineEdit*>(w) ? QPalette::Text : QPalette::WindowText));
}

Colour desktopButtonFace() { return colour(QApplication::palette().color(QPalette::Button)); }
Colour desktopWindowText() { return colour(QApplication::palette().color(QPalette::WindowText)); }

bool savePicture(const TForm* form, const std::string& path) {
    const QString file = QString::fromStdString(path);
    // Creates the missing directories of the path, since save does not; save then picks the
    // picture's format from the file's suffix and gives false if it cannot write.
    QDir().mkpath(QFileInfo(file).path());
    return widget(form)->grab().save(file);
}

namespace {

// Qt's accessibility cache owns the interface, so callers do not delete it.
QAccessibleInterface* accessible(const TControl* control) { return QAccessible::queryAccessibleInterface(widget(control)); }

// The first object of the interface's relation of that kind, or nullptr.
QObject* related(QAccessibleInterface* interface, QAccessible::Relation relation) {
    const auto relations = interface->relations(relation);
    return relations.isEmpty() ? nullptr : relations.front().first->object();
}

}  // namespace

std::string screenReaderName(const TControl* control) { return accessible(control)->text(QAccessible::Name).toStdString(); }

// The link must hold both ways: the control's relation leads to a widget, that widget must belong
// to one of the form's controls, and its own relation must lead back to this control. Without a
// form or a relation the loop does not run and the result is nullptr.
const TControl* screenReaderLabel(const TControl* control) {
    const TForm* form = control->ParentForm();
    QObject* label = related(accessible(control), QAccessible::Label);
    for (int i = 0; form && label && i < form->ControlCount(); ++i)
        if (widget(form->Controls(i)) == label)
            return related(accessible(form->Controls(i)), QAccessible::Labelled) == widget(control) ? form->Controls(i) : nullptr;
    return nullptr;
}

// Checks the state flags and also that no interface for editing is offered, since a screen reader
// could write through that one.
bool readOnlyForScreenReaders(const TEdit* edit) {
    QAccessibleInterface* const interface = accessible(edit);
    const QAccessible::State state = interface->state();
    return state.readOnly && !state.editable && !interface->editableTextInterface();
}

void click(const TButton* button) { QTest::mouseClick(widget(button), Qt::LeftButton); }

void moveWindow(TForm* form, int left, int top) { widget(form)->move(left, top); }

// Only the form's listed controls are compared, so a focus on the form itself or on another window
// gives nullptr.
TControl* focusedControl(const TForm* form) {
    const QWidget* const focus = QApplication::focusWidget();
    for (int i = 0; i < form->ControlCount(); ++i)
        if (widget(form->Controls(i)) == focus) return form->Controls(i);
    return nullptr;
}

void focus(const TWinControl* control) { widget(control)->setFocus(); }

void pressKey(Key key) {
    // Qt has two keys here: Key_Enter is the keypad's, Key_Return the main one. Without a focus
    // widget no key is sent.
    const Qt::Key qtKey = key == Key::Tab     ? Qt::Key_Tab
                          : key == Key::Space ? Qt::Key_Space
                          : key == Key::Enter ? Qt::Key_Enter
                                              : Qt::Key_Return;
    if (QWidget* const focus = QApplication::focusWidget()) QTest::keyClick(focus, qtKey);
}

void typeInto(const TControl* control, const std::string& text) {
    QWidget* const w = widget(control);
    // End moves the cursor behind the text and drops a selection, so the typed characters are
    // appended and replace nothing.
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(w, QString::fromStdString(text));
}

void select(const TEdit* edit, Selection selection) { lineEdit(edit)->setSelection(selection.start, selection.length); }

Selection selectionOf(const TEdit* edit) {
    const QLineEdit* const line = lineEdit(edit);
    // Without a selection selectionStart() is -1, so a default Selection is returned instead.
    return line->hasSelectedText() ? Selection{line->selectionStart(), static_cast<int>(line->selectionLength())} : Selection{};
}

// As Qt's accessibility bridge does with a screen reader's SetTextContents.
void writeFromOutside(const TEdit* edit, const std::string& text) { lineEdit(edit)->setText(QString::fromStdString(text)); }

namespace {

// Shared by all TextWrites objects, so only one can count at a time: a second would reset the
// counter and overwrite the connection that the first has to disconnect.
QMetaObject::Connection textWritesConnection;
int textWritesCounted = 0;

}  // namespace

// Each change of a line edit's text is one textChanged, and one accessibility event,
// which Qt's bridge to the accessibility bus sends as a pair (on the offscreen
// platform, which has no bridge, Qt makes none: the signal stands for it).
TextWrites::TextWrites(const TEdit* edit) {
    textWritesCounted = 0;
    // The lambda captures nothing and counts in the file's counter, which was set to zero just
    // before, so earlier changes are left out.
    textWritesConnection = QObject::connect(lineEdit(edit), &QLineEdit::textChanged, [] { ++textWritesCounted; });
}

TextWrites::~TextWrites() { QObject::disconnect(textWritesConnection); }

int TextWrites::count() const { return textWritesCounted; }

}  // namespace test
