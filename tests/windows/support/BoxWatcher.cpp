/*
 * A background thread looks through the desktop's top-level windows for visible dialogs of this
 * process, records what each one shows and dismisses it by posting IDOK. The record is stored
 * before the post, so code blocked in a box finds it in takeBoxes once the box closes. The
 * watching thread and the callers of takeBoxes share the list under one lock.
 */
#include "BoxWatcher.h"

#include <cwchar>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace test {
namespace {

std::mutex lock;
std::vector<Box> boxes;

std::string narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the closing null, so "ab" gives 3 and a string of 2.
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

bool isClass(HWND window, const wchar_t* name) {
    wchar_t className[32];
    return GetClassNameW(window, className, 32) > 0 && std::wcscmp(className, name) == 0;
}

// A box's text is its static with text; its icon a static of style SS_ICON.
Box read(HWND box) {
    Box read;
    wchar_t text[4096];
    GetWindowTextW(box, text, 4096);
    read.caption = narrow(text);
    read.owner = GetWindow(box, GW_OWNER);
    for (HWND child = FindWindowExW(box, nullptr, nullptr, nullptr); child;
         child = FindWindowExW(box, child, nullptr, nullptr)) {
        if (!isClass(child, L"Static")) continue;
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            // A box without an icon may keep its icon's static, empty.
            read.errorIcon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
        } else if (GetWindowTextW(child, text, 4096) > 0) {
            read.text = narrow(text);
        }
    }
    return read;
}

BOOL CALLBACK visit(HWND window, LPARAM seen) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    auto& dismissed = *reinterpret_cast<std::set<HWND>*>(seen);
    // A box stays visible until it handles the posted IDOK; insert refuses a handle already seen,
    // so the next look does not record the box twice.
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && isClass(window, L"#32770") &&
        dismissed.insert(window).second) {
        const Box box = read(window);
        {
            const std::lock_guard guard(lock);
            boxes.push_back(box);
        }
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

void watch() {
    std::set<HWND> dismissed;
    for (;;) {
        EnumWindows(&visit, reinterpret_cast<LPARAM>(&dismissed));
        // Windows may give a closed box's handle to a new one, which would go unnoticed if the old
        // handle stayed in the set.
        std::erase_if(dismissed, [](HWND window) { return !IsWindow(window); });
        Sleep(5);
    }
}

}  // namespace

void watchBoxes() {
    static const bool started = [] {
        std::thread(&watch).detach();  // ends with the process
        return true;
    }();
    (void)started;
}

std::vector<Box> takeBoxes() {
    const std::lock_guard guard(lock);
    return std::exchange(boxes, {});
}

}  // namespace test
