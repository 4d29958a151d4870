// The hand-over's waker on Win32: a message posted to a message-only window of the
// window's thread wakes it, and a timer of that window ends a frame.
#pragma once

#include "HandOver.h"

#include <memory>

namespace vcl {

// Made on the window's thread, whose message queue it posts to.
std::unique_ptr<THandOverWaker> MakeHandOverWaker();

}  // namespace vcl
