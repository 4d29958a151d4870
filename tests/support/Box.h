// A box of MessageBoxA as the tests see it.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>

namespace test {

// Its text, its caption, and its buttons and icon as MB_ flags (the Qt support records
// them as asked, the Win32 support reads them off the box).
struct Box {
    std::string text;
    std::string caption;
    UINT type = MB_OK;
    HWND owner = nullptr;  // the window it belonged to, where the support sees it (Win32)
    HWND window = nullptr;     // the box itself, and whether its owner took input while it
    bool ownerEnabled = true;  // showed, where the support sees them (Win32)

    // What the box says; whom it belongs to is test::belongsTo's (GuiSupport.h).
    bool operator==(const Box& other) const {
        return text == other.text && caption == other.caption && type == other.type;
    }
};

inline void PrintTo(const Box& box, std::ostream* out) {
    *out << "{\"" << box.text << "\", \"" << box.caption << "\", " << box.type << "}";
}

}  // namespace test
