// What a backend (Qt on Linux, Win32 on Windows) does for the toolkit-neutral core.
// Each backend defines all of these; the core calls nothing of a toolkit directly.
// Everything here runs on the window's thread.
#pragma once

#include <vcl/Forms.h>

#include <memory>
#include <optional>
#include <string>

namespace vcl {

class THandOverWaker;

// The hand-over's waker, made on the window's thread, whose event loop it posts to.
std::unique_ptr<THandOverWaker> MakeHandOverWaker();

// The bytes of the form resource of that name (a class name in capitals), or nothing
// when the program holds no such resource.
std::optional<std::string> FindFormResource(const String& name);

// The top-level window of a new form of that class, which it realises once its design
// is loaded. The form is still under construction: this may keep a reference to it,
// and nothing more.
TControlWidgetPtr MakeFormWindow(TForm& form, const String& className);

// The control has just been placed on a parent (nullptr: taken off its parent): its
// widget follows, and shows with its new parent.
void ParentChanged(TControl& control);

// Scales and applies what shows of a form and its controls (font, colours, geometry,
// tab order), growing the window where a control would not show whole.
void RealiseForm(TForm& form);

// Places and sizes a form's window from its own bounds, frame included.
void PlaceFormWindow(TForm& form);

// The program file's path, for the application's default title; empty when unknown.
String ProgramPath();

// The application's life on the desktop. TApplication::Initialize calls StartDesktop,
// starts the hand-over, then calls TakeOverBoxes(true); its teardown destroys the
// forms, stops the hand-over, then calls TakeOverBoxes(false) and EndDesktop.

// Makes the desktop application, or readies the process for the desktop. Where there
// is no desktop to show on, it says so in one line on standard error and ends the
// program with exit code 1.
void StartDesktop();

// Ends what StartDesktop made; the forms are gone by then.
void EndDesktop();

// True: MessageBoxA's boxes show on the desktop from now on, as the form library
// shows them; false: as they did before.
void TakeOverBoxes(bool take);

// Has tearDown run once, when the program is done: after WinMain returns and before
// static destruction.
void AtProgramEnd(void (*tearDown)());

// Handles the desktop's events until the main form closes.
void RunEventLoop();

}  // namespace vcl
