// The range of periods and delays, in milliseconds, that the timer service supports.
#pragma once

#include <windows.h>

namespace platform::timer_service {

inline constexpr UINT kPeriodMin = 1;
inline constexpr UINT kPeriodMax = 1'000'000;

constexpr bool inDeviceRange(UINT milliseconds) {
    return milliseconds >= kPeriodMin && milliseconds <= kPeriodMax;
}

}  // namespace platform::timer_service
