// A program on the program's own start-up code (main() -> WinMain) that ends with the
// timer service in use, for TimerServiceExitTest. The command line names the case:
//
//   late-static             WinMain returns with events set whose callback uses a
//                           function-local static that it made itself, after the
//                           service thread started; that static takes a while to die.
//   set-during-destruction  no event is ever set while WinMain runs; a static's
//                           destructor sets one.
//
// Exit code 0 when no callback ran into a destroyed static and the late event was
// refused; otherwise the code and a line on standard error say what happened.
#include <mmsystem.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Trivially destructible, so valid to the very end of the process.
std::atomic<bool> lateStaticDestroyed{false};
std::atomic<int> ticks{0};
bool setDuringDestruction = false;

struct LateStatic {
    int* cells = new int[64]();
    ~LateStatic() {
        lateStaticDestroyed.store(true);
        delete[] cells;
        std::this_thread::sleep_for(20ms);  // the rest of a teardown that takes a while
    }
};

LateStatic& lateStatic() {
    static LateStatic made;
    return made;
}

void CALLBACK useLateStatic(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    if (lateStaticDestroyed.load()) {
        std::fputs("a callback ran after a static it uses was destroyed\n", stderr);
        _exit(3);
    }
    for (int i = 0; i < 64; ++i) ++lateStatic().cells[i];
    ticks.fetch_add(1);
}

void CALLBACK count(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { ticks.fetch_add(1); }

struct SetsAnEventWhenDestroyed {
    ~SetsAnEventWhenDestroyed() {
        if (!setDuringDestruction) return;
        if (timeSetEvent(1, 0, &count, 0, TIME_PERIODIC) == 0) return;
        std::this_thread::sleep_for(20ms);
        std::fprintf(stderr, "timeSetEvent during static destruction set an event; %d ticks\n",
                     ticks.load());
        _exit(4);
    }
} setsAnEventWhenDestroyed;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    if (std::strcmp(commandLine, "late-static") == 0) {
        for (int i = 0; i < 20; ++i) timeSetEvent(1, 0, &useLateStatic, 0, TIME_PERIODIC);
        while (ticks.load() < 100) std::this_thread::sleep_for(1ms);
        return 0;  // with every event still set
    }
    if (std::strcmp(commandLine, "set-during-destruction") == 0) {
        setDuringDestruction = true;
        return 0;
    }
    std::fprintf(stderr, "unknown case: %s\n", commandLine);
    return 2;
}
