// The hand-over's waker on Win32: a message posted to a message-only window of the
// window's thread wakes it, and a timer of that window ends a frame. Either can be
// refused; the hand-over copes (HandOver.h).
//
// While calls keep coming (a timer ticking every millisecond), the frame timer keeps
// ticking once a frame and delivers each frame's calls itself; a wake-up asked for
// meanwhile posts nothing, as the next tick comes anyway. Under Wine a posted message,
// the window's thread woken for it, and setting and killing a timer are each a round
// trip to the wine server; so a steady stream costs one timer message a frame. The
// first tick that finds nothing to deliver stops the timer, and the next call posts
// a wake-up again, which delivers at once after a quiet frame.
#include "Backend.h"
#include "EditWidget.h"
#include "HandOver.h"
#include "SystemCalls.h"
#include "WindowClass.h"

#include <vcl/SysUtils.h>

#include <windows.h>

#include <atomic>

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
        SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // What is still posted to the window, and its timer, go with it; a batch that
    // detached the waker ends here.
    ~TWin32Waker() override {
        for (; FBatches > 0; --FBatches) ReleaseEditTexts();
        DestroyWindow(FWindow);
    }

    TWin32Waker(const TWin32Waker&) = delete;
    TWin32Waker& operator=(const TWin32Waker&) = delete;

    // Any thread. Either this sees the timer stopped and posts, or the tick that
    // stops it sees the wake-up asked for (both may: one wake-up too many is harmless).
    // The posted-message quota of a thread's queue can be full.
    bool PostWakeUp() override {
        FWakeUpAsked.store(true);
        if (FTicking.load()) return true;
        if (SystemCalls.Post.load()(FWindow, kWakeUp, 0, 0) != FALSE) return true;
        FWakeUpAsked.store(false);
        return false;
    }

    bool StartFrameTimer(std::chrono::milliseconds wait) noexcept override {
        if (FTicking.load()) {
            FFrameAsked = true;  // its next tick ends the frame
            return true;
        }
        if (!SetPeriod(static_cast<UINT>(wait.count()))) return false;
        FFrameAsked = true;
        FTicking.store(true);
        return true;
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
    static LRESULT CALLBACK WakerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* waker = reinterpret_cast<TWin32Waker*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (waker && message == kWakeUp) {
            waker->FWakeUpAsked.store(false);
            THandOver::Instance().WokenUp();
            return 0;
        }
        if (waker && message == WM_TIMER && wParam == kFrameTimer) {
            waker->Tick();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // The frame timer's tick: the end of a frame asked for, or calls queued since the
    // last one, are delivered now; with neither, the timer stops. Its first period was
    // what was left of a frame; from then on it ticks once a frame.
    void Tick() noexcept {
        if (FPeriod != THandOver::kFrame.count()) SetPeriod(static_cast<UINT>(THandOver::kFrame.count()));
        if (FWakeUpAsked.exchange(false) || FFrameAsked) {
            FFrameAsked = false;
            THandOver::Instance().FrameEnded();
            return;
        }
        KillTimer(FWindow, kFrameTimer);
        FTicking.store(false);
        if (FWakeUpAsked.exchange(false)) THandOver::Instance().WokenUp();
    }

    // False when Windows has no timer to give; a running one then keeps its period.
    bool SetPeriod(UINT milliseconds) noexcept {
        if (SystemCalls.StartTimer.load()(FWindow, kFrameTimer, milliseconds, nullptr) == 0) return false;
        FPeriod = milliseconds;
        return true;
    }

    HWND FWindow = nullptr;
    std::atomic<bool> FTicking{false};      // the frame timer runs; set and cleared on the window's thread
    std::atomic<bool> FWakeUpAsked{false};  // by PostWakeUp, from any thread
    bool FFrameAsked = false;  // window's thread: StartFrameTimer asked for the frame's end
    UINT FPeriod = 0;          // window's thread: the frame timer's, in ms
    int FBatches = 0;          // begun and not yet ended
};

}  // namespace
}  // namespace win32

std::unique_ptr<THandOverWaker> MakeHandOverWaker() { return std::make_unique<win32::TWin32Waker>(); }

}  // namespace vcl
