// The kill section: what timeKillEvent of an event that is set and idle (its first tick
// far off) costs.
#include "Report.h"
#include "Sections.h"
#include "Statistics.h"

#include <windows.h>  // first: the SDK's mmsystem.h needs its types
#include <mmsystem.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace bench {

namespace {

void CALLBACK ignoreTick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

std::string us(Nanoseconds value) { return fixed(static_cast<double>(value) / 1000.0, 2); }

}  // namespace

void runKill(const Schedule& schedule) {
    std::cout << "## Kill\n\n";
    const std::size_t kills = std::min<std::size_t>(schedule.ticks, 10'000);
    std::vector<Nanoseconds> took;
    took.reserve(kills);
    for (std::size_t i = 0; i < kills; ++i) {
        // A minute off: within every device's range (Wine's ends at 65,535 ms).
        const UINT id = timeSetEvent(60'000, 0, &ignoreTick, 0, TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
        if (id == 0) continue;
        const Nanoseconds start = monotonicNow();
        timeKillEvent(id);
        took.push_back(monotonicNow() - start);
    }
    std::sort(took.begin(), took.end());
    if (took.empty()) {
        std::cout << "timeKillEvent of an idle event: the service set no event to kill\n\n";
        return;
    }
    std::cout << "timeKillEvent of an idle event, " << took.size() << " kills: median "
              << us(percentile(took, 0.5)) << " us, p99 " << us(percentile(took, 0.99)) << " us, worst "
              << us(took.back()) << " us\n\n";
}

}  // namespace bench
