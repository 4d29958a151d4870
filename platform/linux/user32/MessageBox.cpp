/*
 * MessageBoxA loads one atomic pointer, never null, and calls that presenter on the caller's own
 * thread.
 */
#include <platform/MessageBoxPresenter.h>

#include <atomic>
#include <cstdio>

namespace platform {
namespace {
std::atomic<MessageBoxPresenter> currentPresenter{&presentOnStandardError};
}

int presentOnStandardError(HWND, LPCSTR text, LPCSTR caption, UINT) {
    // A null pointer for %s is undefined behaviour, so null prints as empty: ": text" without a
    // caption.
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter) {
    return currentPresenter.exchange(presenter ? presenter : &presentOnStandardError);
}

}  // namespace platform

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return platform::currentPresenter.load()(owner, text, caption, type);
}
