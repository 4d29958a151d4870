// A four-ary min-heap of events by due time, which also removes any event in O(log n).
// Its entries hold each event's due time and serial beside the pointer, contiguous, so
// that a comparison reads no event: with ten thousand events, following a pointer per
// comparison cost more than the comparisons. Four children to a node halve the depth of
// a binary heap, and the four sit in one or two cache lines. Each event keeps its own
// index in the heap, written as it moves. Room for every live event is made when one is
// set (makeRoomFor), so taking a tick out and putting its event back never allocates.
#pragma once

#include "TimerEvent.h"

#include <cstddef>
#include <vector>

namespace platform::timer_service {

class DeadlineHeap {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    TimerEvent* top() const { return items_.front().event; }
    Clock::time_point topDue() const { return items_.front().due; }

    // Room for so many events, grown in doubling steps; throws std::bad_alloc, and then
    // nothing has changed.
    void makeRoomFor(std::size_t events) {
        if (items_.capacity() < events) items_.reserve(2 * events);
    }

    // At its due time. Put back after its tick, an event's next due time is later than
    // most others', so it seldom climbs far.
    void push(TimerEvent* event) {
        items_.push_back(entryOf(event));
        siftUp(items_.size() - 1, items_.back());
    }

    void remove(TimerEvent* event) {
        const std::size_t index = event->heapIndex;
        const Entry last = items_.back();
        items_.pop_back();
        if (index == items_.size()) return;
        // The last entry takes the place, and may belong above or below it.
        if (index > 0 && before(last, items_[parentOf(index)])) {
            siftUp(index, last);
        } else {
            siftDown(index, last);
        }
    }

    // Takes the first event out.
    TimerEvent* popTop() {
        TimerEvent* const top = items_.front().event;
        const Entry last = items_.back();
        items_.pop_back();
        if (!items_.empty()) siftDown(0, last);
        return top;
    }

    // Ties go to the older event, so that equal due times run in the order set.
    static bool before(const TimerEvent* a, const TimerEvent* b) { return before(entryOf(a), entryOf(b)); }

private:
    struct Entry {
        Clock::time_point due;
        std::uint64_t serial;
        TimerEvent* event;
    };

    static constexpr std::size_t kArity = 4;
    static std::size_t parentOf(std::size_t index) { return (index - 1) / kArity; }
    static Entry entryOf(const TimerEvent* event) { return {event->due, event->serial, const_cast<TimerEvent*>(event)}; }
    static bool before(const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.serial < b.serial);
    }

    void place(const Entry& entry, std::size_t index) {
        items_[index] = entry;
        entry.event->heapIndex = index;
    }

    void siftUp(std::size_t index, const Entry moving) {
        while (index > 0) {
            const std::size_t parent = parentOf(index);
            if (!before(moving, items_[parent])) break;
            place(items_[parent], index);
            index = parent;
        }
        place(moving, index);
    }

    void siftDown(std::size_t index, const Entry moving) {
        const std::size_t count = items_.size();
        for (;;) {
            const std::size_t first = kArity * index + 1;
            if (first >= count) break;
            const std::size_t end = first + kArity < count ? first + kArity : count;
            std::size_t least = first;
            for (std::size_t child = first + 1; child < end; ++child) {
                if (before(items_[child], items_[least])) least = child;
            }
            if (!before(items_[least], moving)) break;
            place(items_[least], index);
            index = least;
        }
        place(moving, index);
    }

    std::vector<Entry> items_;
};

}  // namespace platform::timer_service
