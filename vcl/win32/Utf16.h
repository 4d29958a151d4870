// UTF-8 to UTF-16 and back, for Windows' W functions: the library's text is UTF-8,
// and the A functions would read it in the ANSI code page.
#pragma once

#include <vcl/System.h>

#include <string>

namespace vcl::win32 {

std::wstring Wide(const String& text);
String Narrow(const std::wstring& text);

}  // namespace vcl::win32
