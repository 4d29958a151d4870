// The functions of system DLLs that are no KnownDLLs (winmm, comctl32), bound to the
// DLL in the system folder. A static import of such a DLL would be looked for beside the
// program first, before any of its code runs; these are no imports at all. The SDK
// declares the functions dllimport, so every call goes through a pointer named
// __imp_<function>. Here a constructor of the program's start-up points each at the
// system DLL's function, once the DLL search is the system folder's alone (the
// start-up's first constructor, startup/DllSearch.cpp) and before any of the program's
// own code runs, as the loader would bind an import: a DLL loaded later, once windows
// and threads exist, is not what the system's own DLLs expect (under Wine, comctl32
// loaded at the first InitCommonControlsEx now and then hung the GUI tests). Until then
// each pointer starts at a function of the same type that binds it and calls on, for a
// call from an earlier constructor.
#pragma once

#include <windows.h>

#include <cstddef>

namespace platform {

// A system DLL and how it is found without the program's folder.
struct SystemDll {
    const wchar_t* name;
    // Found by the manifest in the side-by-side store (comctl32 6): on a Windows 7
    // without KB2533623, which has no LOAD_LIBRARY_SEARCH_SYSTEM32, it is loaded by its
    // name, which the manifest maps there; any other DLL by its full path in the system
    // folder.
    bool sideBySide;
};

// The function of that name in the DLL, loaded from the system folder; where either
// is missing, the exception that a missing delay-loaded import raises
// (ERROR_MOD_NOT_FOUND or ERROR_PROC_NOT_FOUND as a VcppException), as the loader would
// have refused to start the program.
FARPROC systemFunction(const SystemDll& dll, const char* name);

template <typename Function>
struct BoundAtFirstCall;

template <typename Result, typename... Arguments>
struct BoundAtFirstCall<Result(WINAPI*)(Arguments...)> {
    using Pointer = Result(WINAPI*)(Arguments...);

    template <Pointer* slot, const SystemDll* dll, const char* name>
    static Result WINAPI firstCall(Arguments... arguments) {
        *slot = reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(systemFunction(*dll, name)));
        return (*slot)(arguments...);
    }

    // What the arguments take on the stack, which a 32-bit stdcall name carries.
    static constexpr std::size_t kStackBytes = (std::size_t{0} + ... + ((sizeof(Arguments) + 3) / 4 * 4));
};

}  // namespace platform

// The pointer through which the SDK's dllimport declaration calls `function`, under the
// name that the compiler gives it: __imp_timeSetEvent for 64 bits, for 32 bits with C's
// underscore and the stdcall size, __imp__timeSetEvent@20 (checked against the type).
#ifdef _WIN64
#define PLATFORM_IMPORT_NAME(function, stackBytes) "__imp_" #function
#else
#define PLATFORM_IMPORT_NAME(function, stackBytes) "__imp__" #function "@" #stackBytes
#endif

// Defines the pointer for `function` of `dll` (a platform::SystemDll), bound at the
// program's start.
#define PLATFORM_BOUND_AT_START(dll, function, stackBytes)                                                   \
    static_assert(sizeof(void*) == 8 ||                                                                      \
                  platform::BoundAtFirstCall<decltype(&function)>::kStackBytes == (stackBytes));            \
    namespace {                                                                                             \
    constexpr char function##Name[] = #function;                                                            \
    }                                                                                                       \
    extern "C" decltype(&function) function##Slot asm(PLATFORM_IMPORT_NAME(function, stackBytes));         \
    decltype(&function) function##Slot =                                                                    \
        &platform::BoundAtFirstCall<decltype(&function)>::firstCall<&function##Slot, &dll, function##Name>; \
    namespace {                                                                                             \
    [[gnu::constructor(PLATFORM_BINDING_PRIORITY)]] void bind##function() {                                 \
        function##Slot = reinterpret_cast<decltype(&function)>(                                             \
            reinterpret_cast<void (*)()>(platform::systemFunction(dll, function##Name)));                   \
    }                                                                                                       \
    }

// The constructors' order: the DLL search first, then the bindings, then everything else.
#define PLATFORM_DLL_SEARCH_PRIORITY 101
#define PLATFORM_BINDING_PRIORITY 102
