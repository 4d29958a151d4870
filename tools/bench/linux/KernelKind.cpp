// The limit: a plain thread that sleeps until each absolute deadline and nothing else,
// with the least timer slack, as a kernel latency tester does (DeadlineTicks.h).
#include "Kinds.h"
#include "DeadlineTicks.h"

namespace bench {

std::string runKernel(const Schedule& schedule, TickRecorder& recorder) {
    TickRecorder* const recorders[] = {&recorder};
    tickOnDeadlines(schedule, recorders, [&](std::size_t) { recorder.record(); });
    return {};
}

}  // namespace bench
