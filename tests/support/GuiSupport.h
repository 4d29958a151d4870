// What the tests of the form library and of the window see of the desktop, the same on
// every backend: each backend's test support defines these (tests/support/qt on Qt,
// tests/support/win32 on Win32), and CMake links the one of the backend it builds.
// A test written against this header runs on both; one that measures what only one
// backend has includes that backend's header beside it (QtSupport.h, Win32Support.h).
//
// Sizes and places are in the screen's pixels, as the toolkit shows them. Everything
// here runs on the window's thread.
#pragma once

#include <Box.h>
#include <WaitUntil.h>
#include <vcl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace test {

// --- Boxes -------------------------------------------------------------------------

// From here on every box of MessageBoxA is recorded and dismissed with OK: on Qt
// instead of showing, on Win32 once it shows. Call after Application->Initialize().
void recordBoxes();

// The boxes recorded since the last take, oldest first.
std::vector<Box> takeBoxes();

// Whether the box belonged to the form's window (nullptr: to no window). Only the
// Win32 support sees a box show, and so whom it belongs to; on Qt, where a box is
// recorded before it shows, this holds for any form, and the tests of Qt's own boxes
// (tests/vcl/ModalBoxTest.cpp) check whom they belong to.
::testing::AssertionResult belongsTo(const Box& box, const TForm* form);

// --- Events ------------------------------------------------------------------------

// Handles the events waiting for this thread, as the application's loop would.
void processMessages();

// Waits, handling events, until the condition holds; false after a generous deadline.
template <class Condition>
bool waitFor(Condition condition) {
    return waitUntil([&] {
        processMessages();
        return condition();
    });
}

// Runs the action once, the next time this thread's event loop handles events:
// inside Application->Run, for instance.
void inEventLoop(std::function<void()> action);

// --- The screen and what shows of a form and its controls -------------------------

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }  // just outside, as for the bottom
    int bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}

using Colour = unsigned;  // 0xRRGGBB

// The screen's density in dots per inch, as the library scales designs by it.
int screenDpi();

// The device pixels a form's pixel takes: 1 but where the toolkit scales the screen's
// pixels itself (Qt's scale factor).
double pixelRatio(const TForm* form);

// Shows the form and waits until it is on the screen; false after a generous deadline.
bool show(TForm* form);

// Shows the form and waits until it is the active window, which takes the keyboard;
// false after a generous deadline. On Win32 the desktop has one active window for
// every program on it: tests that need it run alone (RUN_SERIAL).
bool showActive(TForm* form);

// A form's window, frame included, and its client area, both on the screen.
Rect frameOf(const TForm* form);
Rect clientOf(const TForm* form);

// A control's place in its parent's client area.
Rect boundsOf(const TControl* control);

// Whether the control's window is a child of the form's.
bool isOnWindowOf(const TControl* control, const TForm* form);

// Whether the control shows: it and every window it is on are visible.
bool isShown(const TControl* control);

// Whether the form's window takes input (a box it owns disables it while it shows).
bool isEnabled(const TForm* form);

// The kind of the toolkit's control that shows it.
enum class Kind { Form, Label, Edit, Button, Other };
Kind kindOf(const TControl* control);

// The text that shows: a form's caption, a label's, an edit's text, a button's caption.
std::string shownText(const TControl* control);

// The text that shows while the window's thread waits for events in a loop of its own,
// as a box's, read from inside that loop as another program would read it.
std::string shownWhileWaiting(const TControl* control);

// How a label shows its caption, as the library's properties name it; false where the
// toolkit aligns it in a way the library never asks for.
bool showsAligned(const TLabel* label, TAlignment alignment, TTextLayout layout);

// Whether an edit shows as one that takes no typing.
bool showsReadOnly(const TEdit* edit);

// Whether an edit shows a sunken frame, and scrolls its text to keep the cursor in view.
bool showsFramed(const TEdit* edit);
bool scrollsToTheCursor(const TEdit* edit);

// Whether the focus can come to the control (by Tab).
bool takesFocus(const TControl* control);

// The font a control shows in (a form: the one it gives its controls): the face that
// the desktop chose, the pixel height of its characters that the library asked for,
// and the one that the face draws.
struct Font {
    std::string face;
    int pixels = 0;
    int drawn = 0;
};
Font fontOf(const TControl* control);

// The desktop's own face for the text of windows.
std::string desktopFace();

// Whether a label's caption shows whole: its line, within the label; a button's: its
// line (without the & that marks its key), within the face inside its edges.
::testing::AssertionResult captionFits(const TLabel* label);
::testing::AssertionResult captionFits(const TButton* button);
// Whether a label's caption would show whole in its font at another pixel height.
::testing::AssertionResult captionFitsAt(const TLabel* label, int pixels);

// Whether an edit's whole text is in view at once.
::testing::AssertionResult wholeTextShows(const TEdit* edit);

// The colours a form paints its background in, and a control's text (a form: its
// labels'); and the desktop's colours for a button's face and for a window's text.
Colour backgroundOf(const TForm* form);
Colour textColourOf(const TControl* control);
Colour desktopButtonFace();
Colour desktopWindowText();

// Saves a picture of the form's window to the path; false if that failed.
bool savePicture(const TForm* form, const std::string& path);

// --- What a screen reader finds ----------------------------------------------------

// The name that a screen reader says for the control, as the desktop's accessibility
// gives it: on Qt its accessible interface's, on Win32 oleacc's.
std::string screenReaderName(const TControl* control);

// The label that a screen reader takes the control's name from, or nullptr: on Qt the
// label of the control's labelled-by relation, when that label's label-for relation
// names the control; on Win32 the static text just before it in the window order.
const TControl* screenReaderLabel(const TControl* control);

// Whether a screen reader finds the edit read-only: on Qt its state says read-only and
// not editable, and it offers no interface that writes it; on Win32 oleacc's state
// says read-only.
bool readOnlyForScreenReaders(const TEdit* edit);

// --- Input as the user gives it ---------------------------------------------------

void click(const TButton* button);

// Moves a form's window, frame included, as the user drags it.
void moveWindow(TForm* form, int left, int top);

// The control of the form that has the focus, or nullptr; giving a control the focus.
TControl* focusedControl(const TForm* form);
void focus(const TWinControl* control);

// A key pressed and released on the control that has the focus. Enter is the numeric
// keypad's.
enum class Key { Tab, Space, Return, Enter };
void pressKey(Key key);

// Characters typed into a control, behind its text, as the user types after clicking
// at its end; the control needs no focus for it.
void typeInto(const TControl* control, const std::string& text);

// An edit's text written from outside the program, as another program writes it: on
// Win32 with WM_SETTEXT; on Qt as a screen reader does, straight into the widget,
// with no event to it.
void writeFromOutside(const TEdit* edit, const std::string& text);

// The user's selection in an edit, as the user makes it (length 0: none), in the
// edit's characters; and the one it shows.
struct Selection {
    int start = 0, length = 0;
    bool operator==(const Selection&) const = default;
};
inline void PrintTo(const Selection& s, std::ostream* out) { *out << "(" << s.start << ", " << s.length << ")"; }
void select(const TEdit* edit, Selection selection);
Selection selectionOf(const TEdit* edit);

// --- What reaches the desktop -----------------------------------------------------

// Counts, from its making to its end, the writes of an edit's text that reach the
// desktop: on Win32 each WM_SETTEXT that its EDIT gets (a round trip to the window
// system, under Wine several to its server); on Qt each change of its line edit's
// text, for each of which the accessibility bus carries a pair of events (the text
// removed, the text inserted) to every screen reader. One at a time.
class TextWrites {
public:
    explicit TextWrites(const TEdit* edit);
    ~TextWrites();
    TextWrites(const TextWrites&) = delete;
    TextWrites& operator=(const TextWrites&) = delete;

    int count() const;
};

// --- The system refusing ----------------------------------------------------------

// From now on the next `count` wake-ups of the hand-over's waker, or its frame timers,
// are refused, as the system may refuse them (a full message queue, no timer left);
// false where the backend's never are (Qt's). A count of 0 refuses no more.
bool refuseWakeUps(int count);
bool refuseFrameTimers(int count);
// How many of those refusals have not been made yet.
int refusalsLeft();

// --- The fixture of every test of forms -------------------------------------------

// Every test starts with an initialised application that records its boxes, and ends
// with the forms it made destroyed.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        recordBoxes();
        takeBoxes();
    }
    void TearDown() override {
        Application->DestroyComponents();
        processMessages();
    }
};

}  // namespace test
