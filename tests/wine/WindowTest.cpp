// The window on the Win32 backend, with the real winmm: its design as realised at
// 96 dpi, and the box for a refused delay. Its counting is in
// tests/app/WindowCountingTest.cpp, which runs on both backends.
#include "WindowFixture.h"

#include <cwctype>

namespace {

using test::handle;

// Window class names ignore case, so the name is lowered before it is compared: "Edit" and "edit"
// both give "edit". A failed call leaves the buffer zeroed and gives an empty string.
std::wstring classOf(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    std::wstring lower(name);
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

LONG_PTR styleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

TEST_F(WindowTest, EveryControlHasItsClassPlaceStyleAndText) {
    const HWND window = handle(Form1);
    EXPECT_EQ(classOf(window), L"tform1");
    EXPECT_EQ(String(Form1->Caption), "Form1");
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer, (RECT{342, 168, 342 + 150, 168 + 142}));  // the design's, times 96 / 120

    struct Control {
        TControl* control;
        const wchar_t* windowClass;
        RECT bounds;
        const char* text;
    };
    // Each rectangle is written as left, top, left + width, top + height: the counter's edit, 71 x
    // 19 at 64,6, ends at 135,25.
    const Control controls[] = {
        {Form1->EditCounter, L"edit", {64, 6, 64 + 71, 6 + 19}, "0"},
        {Form1->Button1, L"button", {6, 90, 6 + 60, 90 + 20}, "Enable"},
        {Form1->Button2, L"button", {77, 90, 77 + 60, 90 + 20}, "Disable"},
        {Form1->Label1, L"static", {19, 6, 19 + 39, 6 + 20}, "Counter"},
        {Form1->EditInterval, L"edit", {64, 38, 64 + 71, 38 + 19}, "10"},
        {Form1->Label2, L"static", {26, 38, 26 + 33, 38 + 20}, "Delay"},
        {Form1->EditResolution, L"edit", {64, 64, 64 + 71, 64 + 19}, "5"},
        {Form1->Label3, L"static", {0, 64, 0 + 58, 64 + 20}, "Resolution"},
    };
    RECT client;
    GetClientRect(window, &client);
    for (const Control& c : controls) {
        const HWND control = handle(c.control);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetParent(control), window);
        EXPECT_EQ(classOf(control), c.windowClass);
        EXPECT_EQ(test::boundsInParent(control), c.bounds);
        EXPECT_TRUE(IsWindowVisible(control));
        // A RECT's right and bottom lie one past the last pixel, so a control whose edge equals
        // the client area's is still whole.
        EXPECT_LE(c.bounds.right, client.right);  // shows whole
        EXPECT_LE(c.bounds.bottom, client.bottom);
        EXPECT_EQ(vcl::TextOf(control), c.text);
        // The wstring makes this compare characters; two plain pointers would compare addresses.
        if (c.windowClass == std::wstring(L"static")) {
            // The static's type is a number in the masked bits, not a flag of its own. SS_RIGHT is
            // 2 and SS_ICON 3, so testing the bit alone would let an icon pass for right-aligned
            // text.
            EXPECT_EQ(styleOf(control) & (SS_TYPEMASK | SS_CENTERIMAGE), SS_RIGHT | SS_CENTERIMAGE);
        } else if (c.windowClass == std::wstring(L"edit")) {
            EXPECT_TRUE(styleOf(control) & ES_AUTOHSCROLL);
            EXPECT_TRUE(GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
            // Checks both ways: the counter must be read-only, and the delay and resolution must
            // not be.
            EXPECT_EQ((styleOf(control) & ES_READONLY) != 0, c.control == Form1->EditCounter);
        }
        if (c.windowClass != std::wstring(L"static")) {
            EXPECT_TRUE(styleOf(control) & WS_TABSTOP);
        }
    }
}

TEST_F(WindowTest, TheDesignsFontFitsEveryLabel) {
    LOGFONTW font{};
    const auto shown = reinterpret_cast<HFONT>(SendMessageW(handle(Form1->Label1), WM_GETFONT, 0, 0));
    ASSERT_TRUE(GetObjectW(shown, sizeof font, &font));
    // A negative height asks for the height of the characters without the internal leading. 13 *
    // 96 / 120 is 10.4, which rounds to 10.
    EXPECT_EQ(font.lfHeight, -10);  // 13 pixels at 120 dpi
    EXPECT_EQ(test::faceName(handle(Form1), shown), L"MS Sans Serif");

    for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3}) {
        const HWND window = handle(label);
        // Measured in the font the label really uses, since a static cuts off what its client area
        // cannot hold: "Counter" has at most 39 pixels across.
        const SIZE extent = test::textExtent(window, shown, vcl::Wide(label->Caption));
        RECT client;
        GetClientRect(window, &client);
        EXPECT_LE(extent.cx, client.right) << String(label->Caption) << " is cut";
        EXPECT_LE(extent.cy, client.bottom) << String(label->Caption) << " is cut";
    }
}

TEST_F(WindowTest, TheWidestCounterShowsWhole) {
    const HWND edit = handle(Form1->EditCounter);
    // The least 32-bit int has a sign and ten digits, one character more than the largest,
    // 2147483647. The edit scrolls sideways instead of refusing long text, so reading the text
    // back would not show that it is cut; only the measured width does.
    const std::wstring widest = L"-2147483648";
    Form1->EditCounter->Text = vcl::Narrow(widest);
    const SIZE extent = test::textExtent(edit, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), widest);
    RECT text{};  // where the edit draws its text, inside its frame and margins
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    EXPECT_LE(extent.cx, text.right - text.left);
}

TEST_F(WindowTest, ADelayOfZeroShowsOneBoxOwnedByTheWindowAndNothingTicks) {
    Form1->EditInterval->Text = "0";
    click(Form1->Button1);
    // No wait is needed between the click and this call, as the watcher stores a box before it
    // posts the IDOK that closes it.
    const std::vector<test::Box> boxes = test::takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "fails to create timer event");
    EXPECT_EQ(boxes[0].caption, "TMMTimer Error");
    EXPECT_FALSE(boxes[0].errorIcon);
    EXPECT_EQ(boxes[0].owner, handle(Form1));
    EXPECT_TRUE(IsWindowEnabled(handle(Form1))) << "enabled again once the box went";
    // An id of 0 means that no timer event exists, and the counter still at its start value shows
    // that no tick got through.
    EXPECT_EQ(timer().TimerID(), 0u);
    EXPECT_EQ(Form1->EditCounter->Text, "0");

    Form1->EditInterval->Text = "1";  // the user mends the delay and tries again
    // The refused start must leave the form and its timer fit for another try. The counter is
    // waited for because ticks arrive some time after the click.
    click(Form1->Button1);
    ASSERT_TRUE(test::waitFor([] { return counter() >= 1; }));
}


}  // namespace
