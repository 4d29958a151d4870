// The window on Win32 as other programs find it: a window of a class named after its
// form's class, as the VCL names it, with child windows of the system's own classes,
// and the program's icon (this test program carries the program's resources).
#include <WindowFixture.h>
#include <Win32Support.h>

#include <vector>

namespace {

using test::classOf;
using test::handle;

// An icon's colour pixels, as 32-bit top-down rows, with its size.
struct TIconPixels {
    LONG Width = 0, Height = 0;
    std::vector<DWORD> Pixels;
};

TIconPixels PixelsOf(HICON icon) {
    TIconPixels result;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return result;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    result.Width = bitmap.bmWidth;
    result.Height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;  // a mask alone holds both halves
    if (info.hbmColor) {
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = result.Width;
        format.bmiHeader.biHeight = -result.Height;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        result.Pixels.resize(static_cast<size_t>(result.Width * result.Height));
        const HDC screen = GetDC(nullptr);
        GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(result.Height), result.Pixels.data(), &format,
                  DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        DeleteObject(info.hbmColor);
    }
    DeleteObject(info.hbmMask);
    return result;
}

TEST_F(WindowTest, TheWindowShowsTheProgramsIconAtTheSystemsSizes) {
    const HWND window = handle(Form1);
    const struct {
        int ClassIndex, WidthMetric, HeightMetric;
        const char* Name;
    } sizes[] = {{GCLP_HICON, SM_CXICON, SM_CYICON, "large"}, {GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON, "small"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.Name);
        const int width = GetSystemMetrics(size.WidthMetric), height = GetSystemMetrics(size.HeightMetric);
        const TIconPixels shown = PixelsOf(reinterpret_cast<HICON>(GetClassLongPtrW(window, size.ClassIndex)));
        EXPECT_EQ(shown.Width, width);
        EXPECT_EQ(shown.Height, height);

        const auto programs = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, width, height, 0));
        ASSERT_NE(programs, nullptr) << "this test program carries no MAINICON";
        const TIconPixels expected = PixelsOf(programs);
        DestroyIcon(programs);
        ASSERT_FALSE(expected.Pixels.empty());
        EXPECT_TRUE(shown.Pixels == expected.Pixels) << "the class's icon is not the program's";
    }
}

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
