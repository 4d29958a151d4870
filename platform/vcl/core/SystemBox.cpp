/*
 * Shows a message box without an owner window, on Windows by converting the UTF-8 texts to UTF-16
 * first, elsewhere by passing them on unchanged.
 */
#include "SystemBox.h"

#ifdef _WIN32
#include <string>
#endif

namespace vcl {

#ifdef _WIN32

namespace {

std::wstring Utf16(const String& text) {
    // Given an explicit length, the count leaves out a terminator; empty text yields 0 and so an
    // empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

}  // namespace

int ShowSystemBox(const String& text, const String& caption, UINT type) {
    return MessageBoxW(nullptr, Utf16(text).c_str(), Utf16(caption).c_str(), type);
}

#else

int ShowSystemBox(const String& text, const String& caption, UINT type) {
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(), type);
}

#endif

}  // namespace vcl
