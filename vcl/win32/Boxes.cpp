#include "Boxes.h"

#include "Backend.h"
#include "ControlWidget.h"

#include <vcl/Forms.h>

#include <windows.h>

#include <cwchar>
#include <vector>

namespace vcl::win32 {
namespace {

// On a box that disabled its owner: the owner to enable again when it goes.
const wchar_t kDisabledOwner[] = L"vcl.disabledOwner";

HHOOK hook = nullptr;

// The boxes without an owner of their own made since boxes are owned, oldest first,
// until each is destroyed. A box's own loop runs inside that of the box it goes over,
// so the latest is the one on top.
std::vector<HWND> boxes;

bool IsDialogBox(HWND window) {
    wchar_t className[16];
    return GetClassNameW(window, className, 16) > 0 && std::wcscmp(className, L"#32770") == 0;
}

HWND BoxOwner() {
    if (!boxes.empty()) return boxes.back();
    const HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active) && dynamic_cast<TForm*>(ControlOf(active))) return active;
    if (const TForm* main = ShowingMainForm()) return HandleOf(*main);
    return nullptr;
}

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        if (!create.hwndParent && !(create.style & WS_CHILD) && IsDialogBox(window)) {
            const HWND owner = BoxOwner();
            boxes.push_back(window);
            if (owner) {
                // The creation parameters' owner is read before the hook runs; this one counts.
                SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
                if (IsWindowEnabled(owner)) {
                    SetPropW(window, kDisabledOwner, owner);
                    EnableWindow(owner, FALSE);
                }
            }
        }
    } else if (code == HCBT_DESTROYWND) {
        // Enabled before the box goes, so that the owner, not another program, is
        // activated after it.
        if (const auto owner = static_cast<HWND>(RemovePropW(window, kDisabledOwner))) EnableWindow(owner, TRUE);
        std::erase(boxes, window);
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void OwnBoxes(bool own) {
    if (own && !hook) {
        hook = SetWindowsHookExW(WH_CBT, &BoxHook, nullptr, GetCurrentThreadId());
    } else if (!own && hook) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
        boxes.clear();
    }
}

}  // namespace vcl::win32
