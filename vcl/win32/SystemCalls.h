// The system calls whose refusal the message loop and the hand-over's waker must
// survive, made through these pointers: the system's own, which only the tests put
// others in place of, to refuse as the system may (a full message queue, no timer
// left, a loop that cannot get its next message). Any thread reads them.
#pragma once

#include <windows.h>

#include <atomic>

namespace vcl::win32 {

struct TSystemCalls {
    std::atomic<decltype(&PostMessageW)> Post{&PostMessageW};
    std::atomic<decltype(&SetTimer)> StartTimer{&SetTimer};
    std::atomic<decltype(&GetMessageW)> NextMessage{&GetMessageW};
};

inline TSystemCalls SystemCalls;

}  // namespace vcl::win32
