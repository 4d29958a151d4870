// Where the desktop's event loop calls the program's code: every exception stops
// here and is shown with Application->ShowException, so none reaches the toolkit.
#pragma once

namespace vcl {

// Shows the exception being handled; only inside a catch block.
void ShowCurrentException() noexcept;

template <class F>
void Dispatch(F&& call) noexcept {
    try {
        call();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace vcl
