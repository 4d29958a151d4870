// A binary min-heap of events by due time, which also removes any event in O(log n):
// each event stores its own index in the heap. The heap holds pointers only, and room
// for every live event is made when one is set (makeRoomFor), so taking a tick out and
// putting its event back for the next one never allocates.
#pragma once

#include "TimerEvent.h"

#include <cstddef>
#include <vector>

namespace platform::timer_service {

class DeadlineHeap {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    TimerEvent* top() const { return items_.front(); }

    // Room for so many events, grown in doubling steps; throws std::bad_alloc, and then
    // nothing has changed.
    void makeRoomFor(std::size_t events) {
        if (items_.capacity() < events) items_.reserve(2 * events);
    }

    // Put back after its tick, an event's next due time is later than most others', so
    // it seldom climbs far.
    void push(TimerEvent* event) {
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

    // Takes the first event out.
    TimerEvent* popTop() {
        TimerEvent* const top = items_.front();
        remove(top);
        return top;
    }

    // Ties go to the older event, so that equal due times run in the order set.
    static bool before(const TimerEvent* a, const TimerEvent* b) {
        return a->due < b->due || (a->due == b->due && a->serial < b->serial);
    }

private:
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
};

}  // namespace platform::timer_service
