// The program's window as another process on the desktop finds it and its controls:
// a visible top-level window of the process (by class and title where they are given),
// and in the window "Form1" the three fields from the top down and the buttons by their
// captions. The benchmark's window section and the tests' driver of the real program
// both look so.
#pragma once

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace program_window {

namespace detail {

struct Search {
    DWORD process;
    const wchar_t* windowClass;  // or nullptr
    const wchar_t* title;        // or nullptr
    HWND found = nullptr;
};

inline std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline bool sameClass(const std::wstring& a, const wchar_t* b) {
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

inline BOOL CALLBACK match(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search.process || !IsWindowVisible(window)) return TRUE;
    if (search.windowClass && classOf(window) != search.windowClass) return TRUE;
    if (search.title) {
        wchar_t title[256] = {};
        GetWindowTextW(window, title, 256);
        if (std::wstring(title) != search.title) return TRUE;
    }
    search.found = window;
    return FALSE;
}

}  // namespace detail

// The first such window of the process, or nullptr.
inline HWND find(DWORD process, const wchar_t* windowClass, const wchar_t* title) {
    detail::Search search{process, windowClass, title};
    EnumWindows(&detail::match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND formOf(DWORD process) { return find(process, nullptr, L"Form1"); }

struct Controls {
    HWND form = nullptr, counter = nullptr, delay = nullptr, resolution = nullptr, enable = nullptr, disable = nullptr;
};

// The controls as the design places them, or nothing where the window lacks one;
// captionOf(button) reads a button's caption as the caller reads a window's text.
template <class Caption>
std::optional<Controls> controlsOf(HWND form, Caption captionOf) {
    Controls controls{form};
    std::vector<std::pair<LONG, HWND>> edits;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring kind = detail::classOf(child);
        RECT bounds{};
        GetWindowRect(child, &bounds);
        if (detail::sameClass(kind, L"Edit")) edits.emplace_back(bounds.top, child);
        if (detail::sameClass(kind, L"Button")) {
            const std::string caption = captionOf(child);
            if (caption == "Enable") controls.enable = child;
            if (caption == "Disable") controls.disable = child;
        }
    }
    std::sort(edits.begin(), edits.end());
    if (edits.size() != 3 || !controls.enable || !controls.disable) return std::nullopt;
    controls.counter = edits[0].second;
    controls.delay = edits[1].second;
    controls.resolution = edits[2].second;
    return controls;
}

}  // namespace program_window
