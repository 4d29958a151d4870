// TMMTimer: one periodic event of the multimedia timer service and the resolution
// period that goes with it.
//
// Every failure of the service is shown at once in a modal box captioned
// "TMMTimer Error", and the operation goes on; nothing is thrown or returned.
//
// Threads: all of it runs on the owner's thread except FOnTimer, which the service's
// thread calls once per tick. The timer takes no lock: the owner sets FOnTimer before
// the first start, leaves it alone while the timer runs, and destroys the timer (which
// kills its event) before the object behind FOnTimer goes away.
#pragma once

#include <Closure.h>

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

class TMMTimer {
public:
    // Reads the device's period range and begins the period 5; the timer is stopped.
    TMMTimer();
    // Stops a running event, then ends the current period.
    ~TMMTimer();

    TMMTimer(const TMMTimer&) = delete;
    TMMTimer& operator=(const TMMTimer&) = delete;

    // true: start a periodic event of FInterval ms unless one runs (a running event
    // keeps the delay it was started with); false: stop the running event, if any,
    // and return once no tick of it runs (the event is set with TIME_KILL_SYNCHRONOUS).
    void SetEnabled(bool value);

    // Ends the current period, clamps the value to the device's range and begins it.
    // A running event keeps the resolution it was started with.
    void SetResolution(UINT value);

    UINT TimerID() const { return FTimerID; }
    UINT Resolution() const { return FResolution; }
    const TIMECAPS& TimeCaps() const { return FTimeCaps; }

    // The fields, in the order of the timer's data model: FTimerID, FInterval,
    // FResolution, FTimeCaps, FOnTimer. Access alternates to keep that order: the owner
    // writes FInterval and FOnTimer, the others belong to the timer.
private:
    UINT FTimerID = 0;  // of the running event; 0 while stopped
public:
    UINT FInterval = 1000;  // ms between ticks for the next start
private:
    UINT FResolution = 5;  // ms: the period last begun, and the resolution of the next start
    TIMECAPS FTimeCaps{};  // the device's period range
public:
    // The tick handler, called once per tick on the service's thread: an object with
    // one of its member functions that takes no arguments and returns nothing.
    //
    //     timer->FOnTimer = TClosure<>::Bind<&TForm1::TimerTick>(this);
    TClosure<> FOnTimer;
};

// The callback handed to the service: dwUser is the timer. Never called by the owner.
void CALLBACK TimeProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);
