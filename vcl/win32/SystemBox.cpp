// The system's box on Windows: MessageBoxW, as MessageBoxA would read the library's
// UTF-8 in the ANSI code page.
#include "Backend.h"
#include "Utf16.h"

#include <windows.h>

int vcl::ShowSystemBox(const String& text, const String& caption, UINT type) {
    return MessageBoxW(nullptr, win32::Wide(text).c_str(), win32::Wide(caption).c_str(), type);
}
