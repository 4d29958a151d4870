#include "ApplicationText.h"

namespace vcl {

String ExceptionBoxText(const String& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

String TitleFromProgramPath(std::string_view path) {
    // Windows paths use either separator.
    if (const auto slash = path.find_last_of("/\\"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // A leading dot starts a hidden file's name, not an extension.
    if (const auto dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        path.remove_suffix(path.size() - dot);
    return String(path);
}

}  // namespace vcl
