// The timer's tick handler: an object with one of its member functions that takes no
// arguments and returns nothing.
//
//     timer->FOnTimer = TBoundHandler::Bind<&TForm1::TimerTick>(this);
#pragma once

#include <Closure.h>

using TBoundHandler = TClosure<>;
