/*
 * Runs one kind against a fresh recorder and works out when a run must give up.
 */
#include "Kinds.h"

namespace bench {

KindResult runKind(const Kind& kind, const Schedule& schedule) {
    KindResult result;
    result.kind = &kind;
    result.recorder =
        std::make_unique<TickRecorder>(schedule.ticks, Nanoseconds{schedule.delayMs} * 1'000'000);
    result.failure = kind.run(schedule, *result.recorder);
    result.figures = figuresOf(*result.recorder);
    return result;
}

Nanoseconds deadlineFor(const Schedule& schedule, Nanoseconds start) {
    // The defaults, 10,000 ticks of 1 ms, plan 10 s and so allow 21 s.
    const Nanoseconds planned =
        static_cast<Nanoseconds>(schedule.ticks) * schedule.delayMs * 1'000'000;
    return start + 2 * planned + 1'000'000'000;
}

}  // namespace bench
