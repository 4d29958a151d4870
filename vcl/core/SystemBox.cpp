#include "SystemBox.h"

#ifdef _WIN32
#include "Utf16.h"
#endif

namespace vcl {

#ifdef _WIN32

int ShowSystemBox(const String& text, const String& caption, UINT type) {
    return MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(), type);
}

#else

int ShowSystemBox(const String& text, const String& caption, UINT type) {
    return MessageBoxA(nullptr, text.c_str(), caption.c_str(), type);
}

#endif

}  // namespace vcl
