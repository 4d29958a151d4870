// TMMTimer's boxes as the recording fake records them among the calls.
#pragma once

#include <string>

namespace test {

inline std::string recordedTimerBox(const std::string& text) {
    return "MessageBoxA(null, \"" + text + "\", \"TMMTimer Error\", 0)";
}

inline const std::string kCapsBox = recordedTimerBox("fails to return the timer device capabilities");
inline const std::string kRangeBox = recordedTimerBox("resolution specified in FResolution is out of range");
inline const std::string kEventBox = recordedTimerBox("fails to create timer event");

}  // namespace test
