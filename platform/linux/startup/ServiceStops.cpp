#include <platform/ServiceStops.h>

#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Stops {
    std::mutex mutex;
    std::vector<void (*)()> registered;
    bool begun = false;
};

// Never destroyed: a service may start, and so register, during static destruction.
Stops& stops() {
    static Stops* const kept = new Stops;
    return *kept;
}

}  // namespace

bool registerServiceStop(void (*stop)()) {
    Stops& s = stops();
    const std::lock_guard lock(s.mutex);
    if (s.begun) return false;
    s.registered.push_back(stop);
    return true;
}

void stopServices() {
    std::vector<void (*)()> toRun;
    {
        Stops& s = stops();
        const std::lock_guard lock(s.mutex);
        s.begun = true;
        toRun.swap(s.registered);
    }
    // Without the lock: a stop waits for its service's thread, which may be starting
    // another service meanwhile (and be refused).
    for (auto stop = toRun.rbegin(); stop != toRun.rend(); ++stop) (*stop)();
}

}  // namespace platform
