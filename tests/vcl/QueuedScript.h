// Steps of a test, each run by a call queued with TThread::Queue: steps queued together
// run in one batch of the hand-over, as a timer's increments do.
#pragma once

#include <vcl/Thread.h>

#include <functional>
#include <vector>

namespace test {

class TQueuedScript : public TComponent {
public:
    TQueuedScript() : TComponent(nullptr) {}

    // Queues one call for each step, from the window's thread.
    void Queue(const std::vector<std::function<void()>>& steps) {
        FSteps.insert(FSteps.end(), steps.begin(), steps.end());
        for (std::size_t i = 0; i < steps.size(); ++i) TThread::Queue<&TQueuedScript::Step>(this);
    }

    // Whether every step queued so far has run.
    bool Done() const { return FNext == FSteps.size(); }

private:
    void Step() { FSteps.at(FNext++)(); }

    std::vector<std::function<void()>> FSteps;
    std::size_t FNext = 0;
};

}  // namespace test
