// What every program of the form library on Win32 runs with, from the manifest it
// carries: the themed controls of Common Controls 6 and the dpi of each monitor.
#include "TestForm.h"

#include <GuiSupport.h>
#include <Win32Support.h>

#include <windows.h>

#include <string>

namespace {

// The awareness of this thread, as Windows 10's functions give it (-1 where they do not exist).
int ThreadDpiAwareness() {
    using TGetContext = HANDLE(WINAPI*)();
    using TGetAwareness = int(WINAPI*)(HANDLE);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto context = reinterpret_cast<TGetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<TGetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    return context && awareness ? awareness(context()) : -1;
}

// A setting of the process's manifest as the loader read it ("" where it has none).
std::wstring ManifestSetting(const wchar_t* schema, const wchar_t* name) {
    wchar_t value[64] = L"";
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, nullptr, schema, name, value, 64, &written)) return L"";
    return value;
}

// Wine makes every process aware of each monitor's dpi, with a manifest or without, so
// there the settings as the loader read them tell whether the manifest says so.
TEST(ProgramManifestTest, TheProcessIsAwareOfEachMonitorsDpi) {
    EXPECT_TRUE(IsProcessDPIAware());
    EXPECT_EQ(ThreadDpiAwareness(), 2) << "DPI_AWARENESS_PER_MONITOR_AWARE";
    EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2,PerMonitor");
    EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

class ProgramControlsTest : public test::GuiTest {};

// The module that holds a window class's procedure.
HMODULE ModuleOfClassProcedure(HWND window) {
    const auto procedure = reinterpret_cast<const void*>(GetClassLongPtrW(window, GCLP_WNDPROC));
    MEMORY_BASIC_INFORMATION memory{};
    if (!procedure || !VirtualQuery(procedure, &memory, sizeof memory)) return nullptr;
    return static_cast<HMODULE>(memory.AllocationBase);
}

// The system's own controls are user32's; the themed ones are Common Controls 6's
// classes of the same names, which the manifest puts in their place.
TEST_F(ProgramControlsTest, TheFormsControlsAreThoseOfCommonControls6) {
    TTestForm* form = nullptr;
    Application->CreateForm(&form);
    const HMODULE comctl32 = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(comctl32, nullptr) << "no common controls loaded";
    const TControl* controls[] = {form->LabelName, form->EditName, form->ButtonGreet};
    for (const TControl* control : controls)
        EXPECT_EQ(ModuleOfClassProcedure(test::handle(control)), comctl32) << control->Name;
}

}  // namespace
