// The hand-over's waker on Qt: a posted event wakes the window's thread, a precise
// single-shot timer ends a frame.
#pragma once

#include "HandOver.h"

#include <memory>

namespace vcl {

// Made on the window's thread, whose event loop it posts to.
std::unique_ptr<THandOverWaker> MakeHandOverWaker();

}  // namespace vcl
