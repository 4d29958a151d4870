// The texts of the application object, as pure functions.
#pragma once

#include <vcl/System.h>

#include <string_view>

namespace vcl {

// The text of the exception box: the message, with "." added when the message is not
// empty and the code of its last character is greater than that of "." (so "x" and
// "x)" differ: ")" comes before "."). In UTF-8 a character beyond ASCII ends in a byte
// above ".", as its code is.
String ExceptionBoxText(const String& message);

// The default title: the program file's name without its folder and its last
// extension: /usr/bin/mmtimer and C:\Tools\mmtimer.exe give "mmtimer". Either slash
// ends a folder's name, as on Windows.
String TitleFromProgramPath(std::string_view path);

}  // namespace vcl
