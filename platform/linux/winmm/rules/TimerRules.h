// The rules of the timer functions that the timer service and its recording fake
// share, so that a caller meets the same refusals from both.
#pragma once

#include <mmsystem.h>

#include <map>

namespace platform::timer_rules {

// The service's range of periods and delays, in milliseconds; the fake's may differ.
inline constexpr TIMECAPS kDeviceRange{1, 1'000'000};

constexpr bool inRange(const TIMECAPS& range, UINT milliseconds) {
    return milliseconds >= range.wPeriodMin && milliseconds <= range.wPeriodMax;
}

// What timeSetEvent takes besides a delay in range: a callback, and only the flags it
// knows.
constexpr bool isAcceptableEvent(LPTIMECALLBACK callback, UINT flags) {
    constexpr UINT knownFlags = TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS;
    return callback != nullptr && (flags & ~knownFlags) == 0;
}

// Begun periods, counted per value: a begin outside the range fails, and so does an
// end that matches no earlier begin of the same value. Its owner holds a lock.
class PeriodCounts {
public:
    bool begin(const TIMECAPS& range, UINT period) {
        if (!inRange(range, period)) return false;
        ++counts_[period];
        return true;
    }

    bool end(UINT period) {
        const auto found = counts_.find(period);
        if (found == counts_.end()) return false;
        if (--found->second == 0) counts_.erase(found);
        return true;
    }

    const std::map<UINT, unsigned>& counts() const { return counts_; }
    void clear() { counts_.clear(); }

private:
    std::map<UINT, unsigned> counts_;  // value -> begins not yet ended
};

}  // namespace platform::timer_rules
