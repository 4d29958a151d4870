// A four-ary min-heap of events by due time, which also removes any event in O(log n).
//
// With ten thousand events, what a tick costs is memory, not arithmetic, so the heap is
// laid out for it. Its entries are 16 bytes, contiguous, and hold what ordering and
// planning read: the due time, and how long the tick may be held (TimerEvent::holdUs),
// beside a slot of the event's own; the event itself, its serial (which orders equal due
// times, a rare case) and where its entry stands are kept in dense tables by slot, so that
// neither a comparison nor a move touches an event. Four children to a node, one cache
// line, halve the depth of a binary heap. An event's next due time is later than most
// others', so one moved on after its tick sinks to the bottom: the sift runs the hole down
// to a leaf by the least child, without comparing the entry at each level, and then lets
// it climb the step or two it may need. Room for every live event is made when one is
// set (makeRoomFor), so that delivering a tick, which moves its event to its next due
// time in place (moveTop), never allocates.
#pragma once

#include "TimerEvent.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::timer_service {

class DeadlineHeap {
public:
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    TimerEvent* top() const { return events_[items_.front().slot]; }
    Clock::time_point topDue() const { return Clock::time_point(Clock::duration(items_.front().due)); }

    // Room for so many events, grown in doubling steps; throws std::bad_alloc, and then
    // nothing has changed that matters.
    void makeRoomFor(std::size_t events) {
        if (items_.capacity() >= events) return;
        const std::size_t room = 2 * events;
        freeSlots_.reserve(room);
        positions_.resize(room, 0);
        events_.resize(room, nullptr);
        serials_.resize(room, 0);
        items_.reserve(room);
    }

    // At its due time, in a slot of its own. Put back after its tick, an event's next due
    // time is later than most others', so it seldom climbs far.
    void push(TimerEvent* event) {
        std::uint32_t slot = 0;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = nextSlot_++;
        }
        event->heapSlot = slot;
        events_[slot] = event;
        serials_[slot] = event->serial;
        items_.push_back({event->due.time_since_epoch().count(), slot, event->holdUs});
        siftUp(items_.size() - 1, items_.back());
    }

    void remove(TimerEvent* event) {
        const std::size_t index = positions_[event->heapSlot];
        freeSlots_.push_back(event->heapSlot);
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

    // The first event, its due time changed to a later one: sifted down from the top,
    // half the work of taking it out and putting it back.
    void moveTop() {
        Entry moving = items_.front();
        moving.due = events_[moving.slot]->due.time_since_epoch().count();
        sinkFromTop(moving);
    }

    // Takes the first event out.
    TimerEvent* popTop() {
        const std::uint32_t slot = items_.front().slot;
        freeSlots_.push_back(slot);
        const Entry last = items_.back();
        items_.pop_back();
        if (!items_.empty()) sinkFromTop(last);
        return events_[slot];
    }

    // Calls visit(due, holdUs) for every event due by `by` (in no order): those form a
    // subtree at the top of the heap, so only they and their children are read. stack:
    // room for the walk, as many as the heap holds.
    template <class Visit>
    void forEachDueBy(Clock::time_point by, std::vector<std::uint32_t>& stack, const Visit& visit) const {
        const std::int64_t limit = by.time_since_epoch().count();
        if (items_.empty() || items_.front().due > limit) return;
        stack.clear();
        stack.push_back(0);
        while (!stack.empty()) {
            const std::size_t index = stack.back();
            stack.pop_back();
            const Entry& entry = items_[index];
            visit(Clock::time_point(Clock::duration(entry.due)), entry.holdUs);
            const std::size_t first = kArity * index + 1;
            const std::size_t end = first + kArity < items_.size() ? first + kArity : items_.size();
            for (std::size_t child = first; child < end; ++child) {
                if (items_[child].due <= limit) stack.push_back(static_cast<std::uint32_t>(child));
            }
        }
    }

private:
    struct Entry {
        std::int64_t due;  // Clock's count
        std::uint32_t slot;
        std::int32_t holdUs;  // TimerEvent::holdUs
    };
    static_assert(sizeof(Entry) == 16);

    static constexpr std::size_t kArity = 4;  // leastChild() compares four
    static std::size_t parentOf(std::size_t index) { return (index - 1) / kArity; }

    // Ties go to the older event, so that equal due times run in the order set.
    bool before(const Entry& a, const Entry& b) const {
        return a.due < b.due || (a.due == b.due && serials_[a.slot] < serials_[b.slot]);
    }

    void place(const Entry& entry, std::size_t index) {
        items_[index] = entry;
        positions_[entry.slot] = static_cast<std::uint32_t>(index);
    }

    // The least of the children from first (which must exist). By due time as a
    // tournament of pairs, which compiles without branches: which child is least is as
    // likely as not, and mispredicted branches on it cost more than the rest of a tick.
    // Then, where another child is due at the very same time (seldom, so a branch that
    // is rightly predicted), by serial.
    [[gnu::always_inline]] std::size_t leastChild(std::size_t first, std::size_t count) const {
        if (first + kArity > count) {
            std::size_t least = first;
            for (std::size_t child = first + 1; child < count; ++child) {
                if (before(items_[child], items_[least])) least = child;
            }
            return least;
        }
        const Entry* const child = &items_[first];
        const std::size_t a = child[1].due < child[0].due ? 1 : 0;
        const std::size_t b = child[3].due < child[2].due ? 3 : 2;
        std::size_t least = child[b].due < child[a].due ? b : a;
        const std::int64_t due = child[least].due;
        const int sameDue = (child[0].due == due) + (child[1].due == due) + (child[2].due == due) + (child[3].due == due);
        if (sameDue > 1) {
            for (std::size_t other = 0; other < kArity; ++other) {
                if (child[other].due == due && before(child[other], child[least])) least = other;
            }
        }
        return first + least;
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
            const std::size_t least = leastChild(first, count);
            if (!before(items_[least], moving)) break;
            place(items_[least], index);
            index = least;
        }
        place(moving, index);
    }

    // The top's place filled by `moving`, which belongs near the bottom.
    void sinkFromTop(const Entry moving) {
        const std::size_t count = items_.size();
        std::size_t hole = 0;
        for (;;) {
            const std::size_t first = kArity * hole + 1;
            if (first >= count) break;
            const std::size_t least = leastChild(first, count);
            place(items_[least], hole);
            hole = least;
        }
        siftUp(hole, moving);
    }

    std::vector<Entry> items_;
    std::vector<TimerEvent*> events_;       // by slot
    std::vector<std::uint64_t> serials_;    // by slot: the event's serial
    std::vector<std::uint32_t> positions_;  // by slot: where its entry stands in items_
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t nextSlot_ = 0;  // slots from here on are unused
};

}  // namespace platform::timer_service
