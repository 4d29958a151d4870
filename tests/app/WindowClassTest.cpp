// The window on Win32 as other programs find it: a window of a class named after its
// form's class, as the VCL names it, with child windows of the system's own classes.
#include <WindowFixture.h>
#include <Win32Support.h>

namespace {

using test::classOf;
using test::handle;

TEST_F(WindowTest, EveryWindowIsOfTheClassOtherProgramsKnow) {
    EXPECT_EQ(classOf(handle(Form1)), L"tform1");
    const std::pair<TControl*, const wchar_t*> controls[] = {
        {Form1->EditCounter, L"edit"},     {Form1->Button1, L"button"}, {Form1->Button2, L"button"},
        {Form1->Label1, L"static"},        {Form1->EditInterval, L"edit"}, {Form1->Label2, L"static"},
        {Form1->EditResolution, L"edit"}, {Form1->Label3, L"static"},
    };
    for (const auto& [control, windowClass] : controls)
        EXPECT_EQ(classOf(handle(control)), windowClass) << control->Name;
}

}  // namespace
