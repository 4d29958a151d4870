// Forms and the application.
#pragma once

#include <vcl/Controls.h>
#include <vcl/SysUtils.h>

#include <memory>
#include <new>
#include <type_traits>

class TPublished;
class TBindPublished;

namespace vcl {
struct TFormState;
}

// A top-level window whose design is data. The constructor finds the form resource
// named after the class in capitals (TForm1: "TFORM1"), reads it, creates each
// control, applies every property, checks the published fields and handlers against
// it and connects the handlers; the derived class's TBindPublished member then fills
// the fields (see vcl/Published.h). Any fault is an Exception naming it.
//
// Width and Height are the outer size, frame included, as long as every control
// still shows whole; Left and Top place the frame. Like all positions and sizes they
// are scaled by the screen's density over PixelsPerInch, and so is Font.Height.
// TextHeight and OldCreateOrder are kept and change nothing.
class TForm : public TWinControl {
public:
    ~TForm() override;

    void Show();
    // Hides the form; closing the application's main form ends Application->Run.
    void Close();
    bool Visible() const;

    TFont* const Font;

protected:
    TForm(TComponent* AOwner, const TPublished& Published);

private:
    friend class TControl;
    friend class TBindPublished;
    friend class TApplication;
    friend struct vcl::TFormState;

    String GetCaption() const;
    void SetCaption(const String& value);
    TColor GetColor() const { return FColor; }
    void SetColor(const TColor& value);
    int GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(const int& value);
    int GetTextHeight() const { return FTextHeight; }
    void SetTextHeight(const int& value) { FTextHeight = value; }
    bool GetOldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(const bool& value) { FOldCreateOrder = value; }

    TColor FColor = clBtnFace;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    bool FOldCreateOrder = false;
    std::unique_ptr<vcl::TFormState> FState;

public:
    TProperty<&TForm::GetCaption, &TForm::SetCaption> Caption{this};
    TProperty<&TForm::GetColor, &TForm::SetColor> Color{this};
    TProperty<&TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch> PixelsPerInch{this};
    TProperty<&TForm::GetTextHeight, &TForm::SetTextHeight> TextHeight{this};
    TProperty<&TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder> OldCreateOrder{this};
};

// The application: the one object `Application`. It owns the forms it creates.
class TApplication : public TComponent {
public:
    TApplication();

    // Makes the desktop application from the program's arguments (kept by main()),
    // shows MessageBoxA's boxes in modal windows from then on, and has the
    // application torn down after WinMain returns: every form destroyed, then the
    // desktop application. Calling it again does nothing. Where there is no desktop
    // to show on, or it cannot be reached, it says why in one line on standard error
    // and ends the program with exit code 1: the one case in which it cannot start.
    void Initialize();

    // Makes a form owned by the application: *Reference holds the form's address
    // before its constructor runs (so the constructor may use it) and is set back to
    // nullptr when the constructor throws; the exception passes on. The first form
    // made is the main form. Initializes the application when that has not been done.
    template <class TFormClass>
    void CreateForm(TFormClass** Reference);

    // Shows the main form and handles the desktop's events until it is closed, by the
    // user or by the end of the desktop session (on Linux: SIGTERM, SIGINT or SIGHUP),
    // which closes it as the user would. Returns at once without a main form, or when
    // the session ended before the main form showed.
    void Run();

    // A modal error box captioned Title with one OK button. The text is the message,
    // with "." added when it is not empty and its last character's code is greater
    // than that of ".".
    void ShowException(Exception* E);

    TForm* MainForm() const { return FMainForm; }

private:
    friend class TForm;  // a main form that goes leaves no dangling MainForm
    void FormCreated(TForm* form);  // checks the binding; the first becomes the main form
    void TearDown();
    String GetTitle() const;
    void SetTitle(const String& value) {
        FTitle = value;
        FTitleSet = true;
    }

    TForm* FMainForm = nullptr;
    String FTitle;
    bool FTitleSet = false;
    bool FInitialized = false;
    bool FTearDownRegistered = false;

public:
    // The caption of the exception box; by default the program file's name
    // without its extension.
    TProperty<&TApplication::GetTitle, &TApplication::SetTitle> Title{this};
};

extern TApplication* const Application;

template <class TFormClass>
void TApplication::CreateForm(TFormClass** Reference) {
    static_assert(std::is_base_of_v<TForm, TFormClass>, "CreateForm makes forms");
    static_assert(alignof(TFormClass) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    Initialize();
    // The storage first, so that the reference is set before the constructor runs.
    void* storage = ::operator new(sizeof(TFormClass));
    *Reference = static_cast<TFormClass*>(storage);
    TFormClass* form = nullptr;
    try {
        form = ::new (storage) TFormClass(this);
    } catch (...) {
        *Reference = nullptr;
        ::operator delete(storage);  // unsized: clang before 19 declares no sized one
        throw;
    }
    try {
        FormCreated(form);
    } catch (...) {
        *Reference = nullptr;
        delete form;
        throw;
    }
}
