// The application object and its exception box, which need no desktop: the box is
// the system's (the backend's ShowSystemBox), which shows on the desktop once the
// application has started there. Its life on the desktop is in ApplicationLife.cpp.
#include "ApplicationText.h"
#include "Backend.h"

#include <vcl/Forms.h>

// Never destroyed, so that it is there for whatever runs late; its teardown at the
// program's end destroys the forms while their desktop still exists.
TApplication* const Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::ShowException(Exception* E) {
    const String text = vcl::ExceptionBoxText(E ? E->Message : String());
    const String title = Title;
    vcl::ShowSystemBox(text, title, MB_OK | MB_ICONERROR);
}

String TApplication::GetTitle() const {
    if (FTitleSet) return FTitle;
    return vcl::TitleFromProgramPath(vcl::ProgramPath());
}
