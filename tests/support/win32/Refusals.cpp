// The system refusing, on Win32: the backend's system calls (SystemCalls.h) replaced by
// ones that refuse as many times as asked, as the system does (a full posted-message
// quota, no timer left, no next message), and are the system's own otherwise.
#include "SystemCalls.h"
#include "Win32Support.h"

#include <atomic>

namespace test {
namespace {

std::atomic<int> wakeUpsToRefuse{0}, frameTimersToRefuse{0}, messagesToRefuse{0};

// Takes one of the refusals left, if there is one.
bool takeOne(std::atomic<int>& left) {
    int count = left.load();
    while (count > 0 && !left.compare_exchange_weak(count, count - 1)) {}
    return count > 0;
}

BOOL WINAPI refusingPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!takeOne(wakeUpsToRefuse)) return PostMessageW(window, message, wParam, lParam);
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
}

UINT_PTR WINAPI refusingTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    if (!takeOne(frameTimersToRefuse)) return SetTimer(window, id, elapse, procedure);
    SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return 0;
}

BOOL WINAPI refusingGetMessage(LPMSG message, HWND window, UINT first, UINT last) {
    if (!takeOne(messagesToRefuse)) return GetMessageW(message, window, first, last);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
}

// Puts the refusing calls in place, once: they are the system's own while they have
// nothing to refuse.
void install() {
    vcl::win32::SystemCalls.Post = &refusingPost;
    vcl::win32::SystemCalls.StartTimer = &refusingTimer;
    vcl::win32::SystemCalls.NextMessage = &refusingGetMessage;
}

}  // namespace

bool refuseWakeUps(int count) {
    install();
    wakeUpsToRefuse = count;
    return true;
}

bool refuseFrameTimers(int count) {
    install();
    frameTimersToRefuse = count;
    return true;
}

int refusalsLeft() { return wakeUpsToRefuse + frameTimersToRefuse; }

void refuseNextMessages(int count) {
    install();
    messagesToRefuse = count;
}

}  // namespace test
