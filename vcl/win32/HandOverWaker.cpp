// The hand-over's waker on Win32: a message posted to a message-only window of the
// window's thread wakes it, and a timer of that window ticks the frames. Either can
// be refused; the hand-over copes (HandOver.h), and paces itself.
#include "Backend.h"
#include "HandOver.h"
#include "SystemCalls.h"
#include "WindowClass.h"

#include <vcl/SysUtils.h>

#include <windows.h>

namespace vcl {
namespace win32 {
namespace {

constexpr UINT kWakeUp = WM_APP;
constexpr UINT_PTR kFrameTimer = 1;

class TWin32Waker : public THandOverWaker {
public:
    TWin32Waker() {
        RegisterWindowClass(L"vcl.HandOver", &WakerProcedure);
        FWindow = CreateWindowExW(0, L"vcl.HandOver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        if (!FWindow) throw Exception("cannot make the hand-over's window: error " + IntToStr(static_cast<int>(GetLastError())));
    }
    // What is still posted to the window, and its timer, go with it.
    ~TWin32Waker() override { DestroyWindow(FWindow); }

    TWin32Waker(const TWin32Waker&) = delete;
    TWin32Waker& operator=(const TWin32Waker&) = delete;

    // Any thread. The posted-message quota of a thread's queue can be full.
    bool PostWakeUp() override { return SystemCalls.Post.load()(FWindow, kWakeUp, 0, 0) != FALSE; }

    // Setting the timer again replaces its period.
    bool StartFrameTimer(std::chrono::milliseconds period) noexcept override {
        return SystemCalls.StartTimer.load()(FWindow, kFrameTimer, static_cast<UINT>(period.count()), nullptr) != 0;
    }

    void StopFrameTimer() noexcept override { KillTimer(FWindow, kFrameTimer); }

private:
    static LRESULT CALLBACK WakerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kWakeUp) {
            THandOver::Instance().WokenUp();
            return 0;
        }
        if (message == WM_TIMER && wParam == kFrameTimer) {
            THandOver::Instance().FrameEnded();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND FWindow = nullptr;
};

}  // namespace
}  // namespace win32

std::unique_ptr<THandOverWaker> MakeHandOverWaker() { return std::make_unique<win32::TWin32Waker>(); }

}  // namespace vcl
