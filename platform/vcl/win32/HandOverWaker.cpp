// The hand-over's waker on Win32: a message posted to a message-only window of the
// window's thread wakes it, and a timer of that window ends a frame.
#include "Backend.h"
#include "Desktop.h"
#include "EditWindow.h"
#include "HandOver.h"

#include <vcl/SysUtils.h>

#include <windows.h>

namespace vcl {
namespace {

constexpr UINT kWakeUp = WM_APP;
constexpr UINT_PTR kFrameTimer = 1;

LRESULT CALLBACK WakerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWakeUp:
        THandOver::Instance().WokenUp();
        return 0;
    case WM_TIMER:
        if (wParam != kFrameTimer) break;
        KillTimer(window, kFrameTimer);
        THandOver::Instance().FrameEnded();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class TWin32Waker : public THandOverWaker {
public:
    TWin32Waker() {
        RegisterWindowClass(L"vcl.HandOver", &WakerProcedure);
        FWindow = CreateWindowExW(0, L"vcl.HandOver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        if (!FWindow) throw Exception("cannot make the hand-over's window: error " + IntToStr(static_cast<int>(GetLastError())));
    }
    // What is still posted to the window goes with it; a batch that detached the
    // waker ends here.
    ~TWin32Waker() override {
        for (; FBatches > 0; --FBatches) ReleaseEditTexts();
        DestroyWindow(FWindow);
    }

    TWin32Waker(const TWin32Waker&) = delete;
    TWin32Waker& operator=(const TWin32Waker&) = delete;

    void PostWakeUp() override { PostMessageW(FWindow, kWakeUp, 0, 0); }

    void StartFrameTimer(std::chrono::milliseconds wait) noexcept override {
        SetTimer(FWindow, kFrameTimer, static_cast<UINT>(wait.count()), nullptr);
    }

    // An edit's text is written once a batch, however often its calls change it.
    void BatchBegins() noexcept override {
        ++FBatches;
        HoldEditTexts();
    }
    void BatchEnds() noexcept override {
        if (FBatches == 0) return;  // begun before this waker was attached
        --FBatches;
        ReleaseEditTexts();
    }

private:
    HWND FWindow = nullptr;
    int FBatches = 0;  // begun and not yet ended
};

}  // namespace

std::unique_ptr<THandOverWaker> MakeHandOverWaker() { return std::make_unique<TWin32Waker>(); }

}  // namespace vcl
