// What the real timer service can report about itself, so that tests and tools can
// prove that begun periods are ended and events killed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <map>

namespace platform {

// Periods begun and not yet ended: value -> how many times.
std::map<UINT, unsigned> timerBegunPeriods();

// Events set and not yet killed (one-shot events leave once they have fired).
std::size_t timerLiveEventCount();

// Callbacks the service has started since the process began, all events together.
std::uint64_t timerTicksDelivered();

}  // namespace platform
