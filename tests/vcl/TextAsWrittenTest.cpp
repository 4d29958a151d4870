// Text on Win32 as it was written: the library's UTF-8 reaches the system through the
// W functions, so that a caption, a control's text and the exception box read back,
// in UTF-16 as the system keeps them, with every letter as written, whatever the ANSI
// code page.
#include "TestForm.h"

#include <GuiSupport.h>
#include <Win32Support.h>

#include <string>

namespace {

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

class TextAsWrittenTest : public test::GuiTest {};

TEST_F(TextAsWrittenTest, CaptionsAndTextsReadBackAsWritten) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    form->Caption = "Zeitmesser-ä";
    form->LabelName->Caption = "Größe";
    form->EditName->Text = "Zürich €";
    form->ButtonGreet->Caption = "Grüß 😀";
    const std::pair<const TControl*, const wchar_t*> written[] = {
        {form, L"Zeitmesser-\u00e4"},
        {form->LabelName, L"Gr\u00f6\u00dfe"},
        {form->EditName, L"Z\u00fcrich \u20ac"},
        {form->ButtonGreet, L"Gr\u00fc\u00df \U0001F600"},
    };
    for (const auto& [control, text] : written) EXPECT_EQ(WindowText(test::handle(control)), text) << control->Name;
    EXPECT_EQ(form->EditName->Text, "Zürich €") << "the edit's text as the library reads it back";
}

TEST_F(TextAsWrittenTest, TheExceptionBoxShowsItsTitleAndMessageAsWritten) {
    const String programTitle = Application->Title;
    Application->Title = "Zeitmesser-ä";
    Exception e("Zeitüberschreitung");
    Application->ShowException(&e);
    Application->Title = programTitle;
    // The box watcher reads it with GetWindowTextW.
    EXPECT_EQ(test::takeBoxes(),
              (std::vector<test::Box>{{"Zeitüberschreitung.", "Zeitmesser-ä", MB_OK | MB_ICONERROR}}));
}

}  // namespace
