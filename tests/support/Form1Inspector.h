// What the tests may see of the window beyond its controls: its timer, and its tick as
// the timer service calls it.
#pragma once

#include <Unit1.h>

struct TForm1Inspector {
    static const TMMTimer& Timer(const TForm1& form) { return *form.FTimer; }
    static TMMTimer& Timer(TForm1& form) { return *form.FTimer; }  // to set its FOnTimer
    static void Tick(TForm1& form) { form.TimerTick(); }
};
