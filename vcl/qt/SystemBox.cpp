// The system's box on Linux: our MessageBoxA, which takes the library's UTF-8 as it is
// and hands the box to its presenter (TakeOverBoxes puts the backend's in place).
#include "Backend.h"

#include <windows.h>

int vcl::ShowSystemBox(const String& text, const String& caption, UINT type) {
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(), type);
}
