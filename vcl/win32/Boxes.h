// Boxes owned by the window. The system's boxes come without an owner where the
// program passes none (the timer's MessageBoxA, and the exception box, as the VCL's); an
// unowned box is a window of its own, which the user can lose behind the main window
// while that window still takes clicks, so that a second click opens a second box.
// While boxes are owned, every box made on the window's thread without an owner gets
// one: the latest of those boxes that still shows (a box shown from a box's own loop,
// by a queued call, goes over that box), else the thread's active form, else the main
// form when it shows. The owner is disabled while its box shows, as it would be had it
// been passed, and enabled again when that box ends, not before: a box over a box
// keeps both the first box and the form disabled, and ending it enables the first box
// only. A box made while no form shows keeps no owner and still shows.
#pragma once

namespace vcl::win32 {

// Window's thread: starts or stops owning the boxes made on it.
void OwnBoxes(bool own);

}  // namespace vcl::win32
