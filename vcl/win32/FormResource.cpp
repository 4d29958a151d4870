// Form resources on Win32: vcl_add_form compiles each form file into the program as
// an RCDATA resource named after its class in capitals, as Windows programs store
// their forms.
#include "Backend.h"

#include <windows.h>

std::optional<std::string> vcl::FindFormResource(const String& name) {
    const HMODULE program = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceA(program, name.c_str(), RT_RCDATA);
    if (!found) return std::nullopt;
    const HGLOBAL loaded = LoadResource(program, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(program, found));
}
