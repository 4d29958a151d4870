// The hand-over's waker on Win32: a message posted to a message-only window of the
// window's thread wakes it, and a timer of that window ends a frame. Either can be
// refused; the hand-over copes (HandOver.h).
#include "Backend.h"
#include "Desktop.h"
#include "HandOver.h"
#include "SystemCalls.h"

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
    // What is still posted to the window goes with it.
    ~TWin32Waker() override { DestroyWindow(FWindow); }

    TWin32Waker(const TWin32Waker&) = delete;
    TWin32Waker& operator=(const TWin32Waker&) = delete;

    // The posted-message quota of a thread's queue can be full.
    bool PostWakeUp() override { return SystemCalls.Post.load()(FWindow, kWakeUp, 0, 0) != FALSE; }

    bool StartFrameTimer(std::chrono::milliseconds wait) noexcept override {
        return SystemCalls.StartTimer.load()(FWindow, kFrameTimer, static_cast<UINT>(wait.count()), nullptr) != 0;
    }

private:
    HWND FWindow = nullptr;
};

}  // namespace

std::unique_ptr<THandOverWaker> MakeHandOverWaker() { return std::make_unique<TWin32Waker>(); }

}  // namespace vcl
