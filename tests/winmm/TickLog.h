// Records the ticks of timer events for tests of the real service.
#pragma once

#include <WaitUntil.h>
#include <mmsystem.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

using test::Clock;
using test::kGenerousDeadline;
using test::waitUntil;
using namespace std::chrono_literals;

struct Tick {
    UINT id;
    UINT message;
    DWORD_PTR reserved1;
    DWORD_PTR reserved2;
    Clock::time_point time;
    std::thread::id thread;
};

class TickLog {
public:
    // A callback for timeSetEvent whose user value is a TickLog.
    static void CALLBACK record(UINT id, UINT message, DWORD_PTR user, DWORD_PTR dw1,
                                DWORD_PTR dw2) {
        reinterpret_cast<TickLog*>(user)->add(
            {id, message, dw1, dw2, Clock::now(), std::this_thread::get_id()});
    }

    DWORD_PTR user() { return reinterpret_cast<DWORD_PTR>(this); }

    // Notifies under the lock, so that a waiter cannot return and destroy the log while
    // this still touches it (a one-shot event's callback may outlive every wait).
    void add(const Tick& tick) {
        const std::lock_guard lock(mutex_);
        ticks_.push_back(tick);
        changed_.notify_all();
    }

    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGenerousDeadline, [&] { return ticks_.size() >= count; });
    }

    std::vector<Tick> ticks() {
        const std::lock_guard lock(mutex_);
        return ticks_;
    }

    std::size_t size() {
        const std::lock_guard lock(mutex_);
        return ticks_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Tick> ticks_;
};

// Kills an event when the test leaves the scope, a failed ASSERT among the ways out,
// which would leave its callback ticking into what the test's frame held. Declared
// after what the callback uses, so that it goes first. Where the test killed the event
// itself, this kill finds nothing: the service gives no identifier twice.
class KillAtExit {
public:
    explicit KillAtExit(UINT id) : id_(id) {}
    KillAtExit(const KillAtExit&) = delete;
    KillAtExit& operator=(const KillAtExit&) = delete;
    ~KillAtExit() {
        if (id_ != 0) timeKillEvent(id_);
    }

private:
    UINT id_;
};
