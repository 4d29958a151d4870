// The contract between the core and a backend (Qt on Linux, Win32 on Windows), both
// ways. Every function a backend defines is declared here, and a backend defines
// nothing else of the library: its own helpers are in a namespace of its own (vcl::qt,
// vcl::win32). The public classes are the core's; they reach their platform and their
// toolkit only through these. The other way, a backend tells the core what the desktop
// did through the functions at the end ("What the core does for its backend"), the
// hand-over's THandOver::WokenUp and FrameEnded (HandOver.h) and WriteWaitingTexts
// (BatchedText.h). It reads the properties of the objects it is handed and calls
// nothing else of the public classes: the core has the application initialised before
// it asks for any widget.
//
// A backend has two parts, in its folder, chosen by MMTIMER_BACKEND: one without a
// toolkit, which builds into vcl_core beside the core, where there is no desktop too
// (the GUI-off presets), and defines "The platform" below; and the rest, which builds
// into vcl with the desktop. Everything but "The platform" runs on the window's thread.
#pragma once

#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace vcl {

class THandOverWaker;

// --- The platform, without a desktop -------------------------------------------------

// The system's own modal box for the library's text (UTF-8), with nobody passed as its
// owner (TakeOverBoxes gives it one); returns the button that ended it. Any thread.
int ShowSystemBox(const String& text, const String& caption, UINT type);

// The path the program was started from; empty when unknown. It is the platform's to
// know, not a toolkit's: Windows tells where the program was loaded from, and on
// Linux our main() kept the arguments it was started with. Any thread.
String ProgramPath();

// --- The application's life on the desktop -------------------------------------------
// TApplication::Initialize calls StartDesktop, attaches the hand-over's waker, then
// calls TakeOverBoxes(true) and AtProgramEnd; the teardown destroys the forms,
// detaches the waker, then calls TakeOverBoxes(false) and EndDesktop.

// Makes the desktop application, or readies the process for the desktop. Where there
// is no desktop to show on, or it cannot be reached, it says why in one line on
// standard error, naming the program by the application's title, and ends the program
// with exit code 1.
void StartDesktop(const String& title);

// Ends what StartDesktop made; the forms are gone by then.
void EndDesktop();

// True: MessageBoxA's boxes show on the desktop from now on, as the form library
// shows them; false: as they did before.
void TakeOverBoxes(bool take);

// Has tearDown run once, when the program is done: after WinMain has returned, and
// before the destruction of the statics made before this call (of those made later,
// perhaps not).
void AtProgramEnd(void (*tearDown)());

// Handles the desktop's events until EndEventLoop. Throws Exception where the loop
// cannot go on.
void RunEventLoop();

// Has RunEventLoop return once the event in hand is handled.
void EndEventLoop();

// The hand-over's waker, made on the window's thread, whose event loop it posts to.
std::unique_ptr<THandOverWaker> MakeHandOverWaker();

// --- Designs -------------------------------------------------------------------------

// The bytes of the form resource of that name (a class name in capitals), or nothing
// when the program holds no such resource.
std::optional<std::string> FindFormResource(const String& name);

// --- Widgets: what a control is on the desktop ---------------------------------------

// The top-level window of a new form of that class, which it realises once its design
// is loaded. The form is still under construction: this may keep a reference to it,
// and nothing more.
TControlWidgetPtr MakeFormWindow(TForm& form, const String& className);

// The widget of a new standard control, on no parent. The control is still under
// construction: this may keep a reference to it, and nothing more. A button's widget
// calls ButtonClicked when the user clicks it.
enum class TControlKind { Label, Edit, Button };
TControlWidgetPtr MakeControlWidget(TControl& control, TControlKind kind);

// Destroys a widget that its control lets go of (TControlWidgetPtr's deleter).
void DestroyWidget(TControlWidget* widget);

// The control has just been placed on a parent (nullptr: taken off its parent): its
// widget follows, and shows with its new parent.
void ParentChanged(TControl& control);

// The text a control shows: a form's caption, a label's or a button's caption, what
// an edit's widget holds (which the user may have changed). The core keeps a copy of
// an edit's text and writes it once a batch (BatchedText.h); the backend tells it of
// the edit's widget through EditEventComing and EditTextChanged.
String ControlText(const TControl& control);
void SetControlText(TControl& control, const String& text);

// Where a label's caption sits in its box.
void AlignLabel(TLabel& label, TAlignment alignment, TTextLayout layout);

// Whether the user may change what an edit holds.
void SetEditReadOnly(TEdit& edit, bool readOnly);

// --- Forms on the desktop ------------------------------------------------------------

// Scales and applies what shows of a form and its controls (font, colours, geometry,
// tab order), growing the window where a control would not show whole.
void RealiseForm(TForm& form);

// Places and sizes a form's window from its own bounds, frame included.
void PlaceFormWindow(TForm& form);

// Shows the form's window; a control takes the focus, the first in tab order unless
// one had it before.
void ShowForm(TForm& form);

// Closes the form's window as the user would: it hides, and FormClosed follows.
void CloseForm(TForm& form);

// Whether the form's window shows.
bool FormVisible(const TForm& form);

// --- What the core does for its backend ----------------------------------------------
// Defined by the core, for the backend to call when the desktop tells it something.

// The user clicked the button's widget: its OnClick runs, inside the dispatch.
void ButtonClicked(TButton& button);

// The form's window was closed, by the user or by CloseForm, and hides: closing the
// main form ends the event loop.
void FormClosed(TForm& form);

// The application's main form while its window shows, else nullptr: the owner of a box
// when no window of the program is active.
const TForm* ShowingMainForm();

// The desktop session is ending, or the program is asked to end as a session ends it
// (on Linux: SIGTERM, SIGINT or SIGHUP). The main form closes as the user would close
// it, a box that shows over it included, and Run returns. Before the main form shows,
// the event loop in hand ends where it can, and Run returns as soon as it is called.
void SessionEnding();

// An event of the desktop is about to reach an edit's widget (input, a paint, another
// program asking for its text): the text that waits for the batch's end is written
// first. And: the widget's text may have changed (the user typed, another program
// wrote), so the next read of Text asks it. Either does nothing for a control that is
// not an edit, or no longer or not yet one.
void EditEventComing(TControl& edit);
void EditTextChanged(TControl& edit);

}  // namespace vcl
