// What the tests of windows on the Win32 backend share: waiting while this thread's
// messages are handled as the application's loop handles them, the window behind a
// control, and input as the user gives it. The tests of the library's core that run on
// either backend see the same names here as in the Qt backend's GuiSupport.h.
#pragma once

#include "Application.h"
#include "BoxWatcher.h"
#include "Desktop.h"
#include "Handle.h"

#include <WaitUntil.h>
#include <vcl.h>

#include <gtest/gtest.h>

#include <string>

namespace test {

inline void processMessages() { vcl::ProcessMessages(); }

// Handles messages until the condition holds; false after a generous deadline.
template <class Condition>
bool waitFor(Condition condition) {
    return test::waitUntil([&] {
        processMessages();
        return condition();
    });
}

inline HWND handle(const TControl* control) { return vcl::HandleOf(*control); }

// A click as the mouse gives it.
inline void click(const TButton* button) { SendMessageW(handle(button), BM_CLICK, 0, 0); }

// A key pressed and released on the focused window, through the message loop.
inline void pressKey(UINT key) {
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 1 | 3u << 30);
    processMessages();
}

// Characters typed into the focused window.
inline void type(const std::wstring& text) {
    for (const wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
    processMessages();
}

// A child window's place in its parent's client area.
inline RECT boundsInParent(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// What a window's device context gives with a font selected into it.
template <class Measure>
auto withFontIn(HWND window, HFONT font, Measure measure) {
    const HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, font);
    const auto result = measure(dc);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return result;
}

// The size of a text in a font, as a window draws it.
inline SIZE textExtent(HWND window, HFONT font, const std::wstring& text) {
    return withFontIn(window, font, [&](HDC dc) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent;
    });
}

// The face that the font mapper chose for a font.
inline std::wstring faceName(HWND window, HFONT font) {
    return withFontIn(window, font, [](HDC dc) {
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        return std::wstring(face);
    });
}

// Every test starts with an initialised application and no box, and ends with the
// forms it made destroyed.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        takeBoxes();
    }
    void TearDown() override {
        Application->DestroyComponents();
        processMessages();
    }
};

}  // namespace test

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right - r.left << " x " << r.bottom - r.top << ")";
}
