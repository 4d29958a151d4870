// A four-ary min-heap of events by due time, which also removes any event in O(log n).
// Its entries hold what planning and ordering read (each event's due time, serial and how
// long its tick may be held) beside the pointer, contiguous, so that neither reads an
// event: with ten thousand events, following a pointer per comparison cost more than the
// comparisons. Four children to a node halve the depth of a binary heap, and the four
// sit in one or two cache lines. Where each event stands is kept in a dense table by a
// slot of its own, written as entries move: with an index in each event, every move was
// a write to another event. Room for every live event is made when one is set
// (makeRoomFor), so that
// delivering a tick, which moves its event to its next due time in place (moveTop), never
// allocates.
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
    TimerEvent* top() const { return items_.front().event; }
    Clock::time_point topDue() const { return items_.front().due; }

    // Room for so many events, grown in doubling steps; throws std::bad_alloc, and then
    // nothing has changed that matters.
    void makeRoomFor(std::size_t events) {
        if (items_.capacity() >= events) return;
        const std::size_t room = 2 * events;
        freeSlots_.reserve(room);
        positions_.resize(room, 0);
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
        items_.push_back(entryOf(event));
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
        Entry& top = items_.front();
        top.due = top.event->due;
        siftDown(0, top);
    }

    // Calls visit(due, holdUs, event) for every event due by `by` (in no order): those form
    // a subtree at the top of the heap, so only they and their children are read. stack:
    // room for the walk, as many as the heap holds.
    template <class Visit>
    void forEachDueBy(Clock::time_point by, std::vector<std::uint32_t>& stack, const Visit& visit) const {
        if (items_.empty() || items_.front().due > by) return;
        stack.clear();
        stack.push_back(0);
        while (!stack.empty()) {
            const std::size_t index = stack.back();
            stack.pop_back();
            const Entry& entry = items_[index];
            visit(entry.due, entry.holdUs, entry.event);
            const std::size_t first = kArity * index + 1;
            const std::size_t end = first + kArity < items_.size() ? first + kArity : items_.size();
            for (std::size_t child = first; child < end; ++child) {
                if (items_[child].due <= by) stack.push_back(static_cast<std::uint32_t>(child));
            }
        }
    }

    // Takes the first event out.
    TimerEvent* popTop() {
        TimerEvent* const top = items_.front().event;
        freeSlots_.push_back(items_.front().slot);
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
        std::int32_t holdUs;  // TimerEvent::holdUs
        std::uint32_t slot;
    };

    static constexpr std::size_t kArity = 4;
    static std::size_t parentOf(std::size_t index) { return (index - 1) / kArity; }
    static Entry entryOf(const TimerEvent* event) {
        return {event->due, event->serial, const_cast<TimerEvent*>(event), event->holdUs, event->heapSlot};
    }
    static bool before(const Entry& a, const Entry& b) {
        return (a.due < b.due) | ((a.due == b.due) & (a.serial < b.serial));
    }

    void place(const Entry& entry, std::size_t index) {
        items_[index] = entry;
        positions_[entry.slot] = static_cast<std::uint32_t>(index);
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

    void siftDown(std::size_t index, const Entry moving) {  // by value: it may be items_[index]
        const std::size_t count = items_.size();
        for (;;) {
            const std::size_t first = kArity * index + 1;
            if (first >= count) break;
            const std::size_t end = first + kArity < count ? first + kArity : count;
            // Without branches: which child is least is as likely as not, so a branch on
            // it would be mispredicted every other time, which cost more than the rest.
            std::size_t least = first;
            for (std::size_t child = first + 1; child < end; ++child) {
                least = before(items_[child], items_[least]) ? child : least;
            }
            if (!before(items_[least], moving)) break;
            place(items_[least], index);
            index = least;
        }
        place(moving, index);
    }

    std::vector<Entry> items_;
    std::vector<std::uint32_t> positions_;  // by slot: where its entry stands in items_
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t nextSlot_ = 0;  // slots from here on are unused
};

}  // namespace platform::timer_service
