#include "BoxWatcher.h"

#include <atomic>
#include <cwchar>
#include <map>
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
    std::string result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

bool isClass(HWND window, const wchar_t* name) {
    wchar_t className[32];
    return GetClassNameW(window, className, 32) > 0 && std::wcscmp(className, name) == 0;
}

// The box's flags as its buttons and icon show them; a set of buttons or an icon that
// no flag gives shows as all the bits of its mask, which no box asks for.
UINT buttonsOf(const std::set<int>& ids) {
    const std::pair<std::set<int>, UINT> kinds[] = {
        {{IDOK}, MB_OK},
        {{IDOK, IDCANCEL}, MB_OKCANCEL},
        {{IDABORT, IDRETRY, IDIGNORE}, MB_ABORTRETRYIGNORE},
        {{IDYES, IDNO, IDCANCEL}, MB_YESNOCANCEL},
        {{IDYES, IDNO}, MB_YESNO},
        {{IDRETRY, IDCANCEL}, MB_RETRYCANCEL},
    };
    for (const auto& [buttons, flags] : kinds)
        if (ids == buttons) return flags;
    return MB_TYPEMASK;
}

UINT iconOf(HICON icon) {
    if (!icon) return 0;
    const std::pair<LPCSTR, UINT> icons[] = {{IDI_HAND, MB_ICONERROR},
                                              {IDI_EXCLAMATION, MB_ICONWARNING},
                                              {IDI_ASTERISK, MB_ICONINFORMATION},
                                              {IDI_QUESTION, MB_ICONQUESTION}};
    for (const auto& [id, flags] : icons)
        if (LoadIconA(nullptr, id) == icon) return flags;
    return MB_ICONMASK;
}

// A box's text is its static with text; its icon a static of style SS_ICON (a box
// without an icon may keep its icon's static, empty); its buttons its children of
// class Button that show, by their identifiers.
Box read(HWND box) {
    Box read;
    wchar_t text[4096];
    GetWindowTextW(box, text, 4096);
    read.caption = narrow(text);
    read.owner = GetWindow(box, GW_OWNER);
    read.window = box;
    read.ownerEnabled = read.owner && IsWindowEnabled(read.owner);
    HICON icon = nullptr;
    std::set<int> buttons;
    for (HWND child = FindWindowExW(box, nullptr, nullptr, nullptr); child;
         child = FindWindowExW(box, child, nullptr, nullptr)) {
        if (isClass(child, L"Button")) {
            if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) buttons.insert(GetDlgCtrlID(child));
        } else if (!isClass(child, L"Static")) {
            continue;
        } else if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        } else if (GetWindowTextW(child, text, 4096) > 0) {
            read.text = narrow(text);
        }
    }
    read.type = buttonsOf(buttons) | iconOf(icon);
    return read;
}

// Boxes by when they were first seen; a box is read a while after it shows, once its
// dialog has filled in its texts.
struct Seen {
    std::map<HWND, ULONGLONG> since;
    std::set<HWND> dismissed;
};
constexpr ULONGLONG kSettle = 50;  // ms

constexpr ULONGLONG kLongestHold = 20000;  // ms
std::atomic<ULONGLONG> heldUntil{0};       // GetTickCount64's

BOOL CALLBACK visit(HWND window, LPARAM parameter) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    auto& seen = *reinterpret_cast<Seen*>(parameter);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || !isClass(window, L"#32770") ||
        seen.dismissed.contains(window))
        return TRUE;
    const ULONGLONG now = GetTickCount64();
    if (now < heldUntil || !IsWindowEnabled(window)) {
        seen.since.erase(window);  // settles anew once it can be dismissed
        return TRUE;
    }
    if (now - seen.since.emplace(window, now).first->second >= kSettle) {
        seen.dismissed.insert(window);
        const Box box = read(window);
        {
            const std::lock_guard guard(lock);
            boxes.push_back(box);
        }
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

std::atomic<bool> watching{false};
std::thread watcher;

void watch() {
    Seen seen;
    while (watching) {
        EnumWindows(&visit, reinterpret_cast<LPARAM>(&seen));
        std::erase_if(seen.dismissed, [](HWND window) { return !IsWindow(window); });
        std::erase_if(seen.since, [](const auto& entry) { return !IsWindow(entry.first); });
        Sleep(5);
    }
}

}  // namespace

void watchBoxes() {
    if (watching.exchange(true)) return;
    watcher = std::thread(&watch);
}

void stopWatchingBoxes() {
    if (!watching.exchange(false)) return;
    watcher.join();
}

void holdBoxes(bool hold) { heldUntil = hold ? GetTickCount64() + kLongestHold : 0; }

std::vector<Box> takeBoxes() {
    const std::lock_guard guard(lock);
    return std::exchange(boxes, {});
}

}  // namespace test
