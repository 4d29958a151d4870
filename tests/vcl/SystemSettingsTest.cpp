// A form on Win32 when the system's settings change under it: the colours that the
// design takes from the system (clBtnFace, clWindowText) follow WM_SYSCOLORCHANGE, and
// a larger frame (WM_SETTINGCHANGE) still leaves every control whole. Each change is
// the whole desktop's, so these run alone and put every setting back.
#include "FormFixture.h"

#include <Win32Support.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using test::handle;

// The system's colours as they were, put back however the test ends.
class SystemColours {
public:
    explicit SystemColours(std::initializer_list<int> elements) : FElements(elements) {
        for (const int element : FElements) FValues.push_back(GetSysColor(element));
    }
    ~SystemColours() { SetSysColors(static_cast<int>(FElements.size()), FElements.data(), FValues.data()); }

private:
    std::vector<int> FElements;
    std::vector<COLORREF> FValues;
};

TEST_F(FormTest, ColoursFromTheSystemFollowItsChange) {
    ASSERT_TRUE(test::show(form.get()));
    const SystemColours saved{COLOR_BTNFACE, COLOR_WINDOWTEXT};
    const std::pair<int, COLORREF> changes[] = {{COLOR_BTNFACE, RGB(0x20, 0x40, 0x60)},
                                                {COLOR_WINDOWTEXT, RGB(0xF0, 0xE0, 0xD0)}};
    for (const auto& [element, value] : changes) {
        SetSysColors(1, &element, &value);  // tells every top-level window
        test::processMessages();
    }
    EXPECT_EQ(test::backgroundOf(form.get()), 0x204060u);
    EXPECT_EQ(test::textColourOf(form.get()), 0xF0E0D0u);
    EXPECT_EQ(test::textColourOf(form->EditName), 0xF0E0D0u);
}

TEST_F(FormTest, ALargerFrameStillLeavesEveryControlWhole) {
    ASSERT_TRUE(test::show(form.get()));
    NONCLIENTMETRICSW before{};
    before.cbSize = sizeof before;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof before, &before, 0));
    struct PutBack {
        NONCLIENTMETRICSW metrics;
        ~PutBack() { SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0); }
    } putBack{before};

    NONCLIENTMETRICSW larger = before;
    larger.iCaptionHeight += 40;
    larger.iBorderWidth += 4;
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof larger, &larger, 0));
    // As the system does for every window: the frame anew, then word of the change.
    const HWND window = handle(form.get());
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, reinterpret_cast<LPARAM>(L"WindowMetrics"));
    test::processMessages();

    // The window manager may take a while to agree to the new size.
    const TControl* controls[] = {form->LabelName, form->EditName, form->EditEcho, form->ButtonGreet, form->ButtonFail};
    auto everyControlWhole = [&] {
        const test::Rect client = test::clientOf(form.get());
        for (const TControl* control : controls)
            if (test::boundsOf(control).right() > client.width || test::boundsOf(control).bottom() > client.height)
                return false;
        return true;
    };
    EXPECT_TRUE(test::waitFor(everyControlWhole)) << "a client area of " << test::clientOf(form.get()).width << " x "
                                                  << test::clientOf(form.get()).height;
}

}  // namespace
