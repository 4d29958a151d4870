// A binary min-heap of events by due time, which also removes any event in O(log n):
// each event stores its own index in the heap, and visits the first events in order
// without taking them out. The heap holds pointers only and grows only when an event is
// added, so neither rescheduling a tick nor a visit allocates.
#pragma once

#include "TimerEvent.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::timer_service {

class DeadlineHeap {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    TimerEvent* top() const { return items_.front(); }

    void push(TimerEvent* event) {
        // A visit's frontier never holds more than every item. Grown first and in
        // doubling steps: if it cannot grow, nothing has changed.
        if (frontier_.capacity() <= items_.size()) frontier_.reserve(2 * items_.size() + 1);
        event->heapIndex = items_.size();
        items_.push_back(event);
        siftUp(event->heapIndex);
    }

    void remove(TimerEvent* event) {
        const std::size_t index = event->heapIndex;
        const std::size_t last = items_.size() - 1;
        if (index != last) {
            place(items_[last], index);
            items_.pop_back();
            // The moved item may belong above or below its new place.
            siftDown(index);
            siftUp(index);
        } else {
            items_.pop_back();
        }
    }

    // Restores the order after the top event's due time moved later.
    void topMovedLater() { siftDown(0); }

    // Calls visit(const TimerEvent&) for the events in order of due time, the top first,
    // for as long as it returns true and events are left. Costs O(k log k) for k events
    // visited, whatever the heap's size: it walks down from the top, keeping the
    // frontier of items not yet visited whose parents were.
    template <class Visit>
    void visitInOrder(const Visit& visit) {
        if (items_.empty()) return;
        // A min-heap of indices on std::push_heap's max-heap: the comparison reversed.
        const auto later = [this](std::size_t a, std::size_t b) { return before(items_[b], items_[a]); };
        frontier_.clear();
        frontier_.push_back(0);
        while (!frontier_.empty()) {
            std::pop_heap(frontier_.begin(), frontier_.end(), later);
            const std::size_t index = frontier_.back();
            frontier_.pop_back();
            if (!visit(static_cast<const TimerEvent&>(*items_[index]))) return;
            for (const std::size_t child : {2 * index + 1, 2 * index + 2}) {
                if (child >= items_.size()) break;
                frontier_.push_back(child);
                std::push_heap(frontier_.begin(), frontier_.end(), later);
            }
        }
    }

private:
    // Ties go to the older event, so that equal due times run in the order set.
    static bool before(const TimerEvent* a, const TimerEvent* b) {
        return a->due < b->due || (a->due == b->due && a->serial < b->serial);
    }

    void place(TimerEvent* event, std::size_t index) {
        items_[index] = event;
        event->heapIndex = index;
    }

    void siftUp(std::size_t index) {
        TimerEvent* const moving = items_[index];
        while (index > 0) {
            const std::size_t parent = (index - 1) / 2;
            if (!before(moving, items_[parent])) break;
            place(items_[parent], index);
            index = parent;
        }
        place(moving, index);
    }

    void siftDown(std::size_t index) {
        TimerEvent* const moving = items_[index];
        const std::size_t count = items_.size();
        for (;;) {
            std::size_t child = 2 * index + 1;
            if (child >= count) break;
            if (child + 1 < count && before(items_[child + 1], items_[child])) ++child;
            if (!before(items_[child], moving)) break;
            place(items_[child], index);
            index = child;
        }
        place(moving, index);
    }

    std::vector<TimerEvent*> items_;
    std::vector<std::size_t> frontier_;  // of visitInOrder, kept to keep its capacity
};

}  // namespace platform::timer_service
