// The ticks of the service thread's next wake-up: taken out of the deadline heap in
// order of due time when the wake-up is planned (WakePlan.h), so that each tick is
// ordered once on its way out, and delivered in that order once the thread wakes. An
// event is here or in the heap, never both, so a wake-up brings at most one tick of it.
// A kill while it waits here leaves its place empty. Used under the scheduler's lock.
#pragma once

#include "TimerEvent.h"

#include <cstddef>
#include <vector>

namespace platform::timer_service {

class WakeGroup {
public:
    // Room for so many events, grown in doubling steps; throws std::bad_alloc, and then
    // nothing has changed. Made when an event is set, so that a wake-up never allocates.
    void makeRoomFor(std::size_t events) {
        if (items_.capacity() < events) items_.reserve(2 * events);
    }

    // After the ticks taken so far, each due no earlier than the one before.
    void add(TimerEvent* event) {
        event->inGroup = true;
        event->groupIndex = items_.size();
        items_.push_back(event);
    }

    void remove(TimerEvent* event) {
        items_[event->groupIndex] = nullptr;
        event->inGroup = false;
    }

    // The next tick to deliver, or nullptr when none is left.
    TimerEvent* next() {
        while (next_ < items_.size() && items_[next_] == nullptr) ++next_;
        return next_ < items_.size() ? items_[next_] : nullptr;
    }

    // Takes out the tick that next() gave.
    void takeNext() {
        items_[next_]->inGroup = false;
        ++next_;
    }

    // Empties the group, calling back(event) for each tick not delivered: for a new plan.
    template <class Back>
    void giveBack(const Back& back) {
        for (; next_ < items_.size(); ++next_) {
            if (TimerEvent* const event = items_[next_]) {
                event->inGroup = false;
                back(event);
            }
        }
        clear();
    }

    void clear() {
        items_.clear();
        next_ = 0;
    }

private:
    std::vector<TimerEvent*> items_;
    std::size_t next_ = 0;  // items_ before it are delivered or empty
};

}  // namespace platform::timer_service
