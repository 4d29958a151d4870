#include <platform/ShutdownSteps.h>

#include <utility>
#include <vector>

namespace platform {
namespace {
std::vector<std::function<void()>>& steps() {
    static std::vector<std::function<void()>> registered;
    return registered;
}
}  // namespace

void atShutdown(std::function<void()> step) {
    steps().push_back(std::move(step));
}

void runShutdownSteps() {
    // A step may register another; take the list first so that each runs once.
    while (!steps().empty()) {
        auto step = std::move(steps().back());
        steps().pop_back();
        step();
    }
}

}  // namespace platform
