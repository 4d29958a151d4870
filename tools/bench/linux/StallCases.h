// The resolution section's two attacks on the service (StallCases.cpp): a caller
// preempted while it sets or kills events, and a callback that overruns its period.
#pragma once

#include "Kinds.h"

namespace bench {

// Runs both and prints their tables.
void runStallCases(const Schedule& schedule);

}  // namespace bench
