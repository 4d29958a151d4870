#include "MMTimer.h"

#include <limits>

namespace {

void ShowError(LPCSTR text) {
    MessageBoxA(nullptr, text, "TMMTimer Error", MB_OK);
}

void ShowResolutionError() {
    ShowError("resolution specified in FResolution is out of range");
}

}  // namespace

TMMTimer::TMMTimer() {
    if (timeGetDevCaps(&FTimeCaps, sizeof FTimeCaps) != TIMERR_NOERROR) {
        // No range from the service: clamp nothing and let the service refuse what it
        // cannot do.
        FTimeCaps = {0, std::numeric_limits<UINT>::max()};
        ShowError("fails to return the timer device capabilities");
    }
    // The start value is begun as it stands, not clamped.
    if (timeBeginPeriod(FResolution) != TIMERR_NOERROR) ShowResolutionError();
}

TMMTimer::~TMMTimer() {
    SetEnabled(false);
    if (timeEndPeriod(FResolution) != TIMERR_NOERROR) ShowResolutionError();
}

void TMMTimer::SetEnabled(bool value) {
    if (value) {
        if (FTimerID != 0) return;
        // TIME_KILL_SYNCHRONOUS: on winmm, only then does the kill below wait for a tick
        // that is running, which the owner relies on when it destroys what FOnTimer calls.
        FTimerID = timeSetEvent(FInterval, FResolution, &TimeProc,
                                reinterpret_cast<DWORD_PTR>(this),
                                TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        if (FTimerID == 0) ShowError("fails to create timer event");
    } else {
        if (FTimerID == 0) return;
        timeKillEvent(FTimerID);
        FTimerID = 0;
    }
}

void TMMTimer::SetResolution(UINT value) {
    // End the old value first, so that begins and ends stay paired by value even when
    // a begin was refused.
    if (timeEndPeriod(FResolution) != TIMERR_NOERROR) ShowResolutionError();

    if (value < FTimeCaps.wPeriodMin) {
        FResolution = FTimeCaps.wPeriodMin;
    } else if (value > FTimeCaps.wPeriodMax) {
        FResolution = FTimeCaps.wPeriodMax;
    } else {
        FResolution = value;
    }

    if (timeBeginPeriod(FResolution) != TIMERR_NOERROR) ShowResolutionError();
}

void CALLBACK TimeProc(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
    const auto* timer = reinterpret_cast<const TMMTimer*>(dwUser);
    if (timer != nullptr && timer->FOnTimer) timer->FOnTimer();
}
