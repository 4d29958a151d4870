# On Windows the platform is Windows itself: the SDK's headers and import libraries
# that mingw-w64 ships stand where platform/linux stands on Linux, under the same
# target names, so that the layers above link alike on both.

# The API: <windows.h> and user32 (MessageBoxA, windows and controls).
add_library(winapi INTERFACE)
target_link_libraries(winapi INTERFACE user32)
# No min/max macros over std::min and std::max, none of the rarely used headers, and
# the API of Windows 7 and later. The code calls each function by its A or W name.
target_compile_definitions(winapi INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# The timer functions: winmm itself (a full path, so that it is not taken for this target).
find_library(MMTIMER_WINMM_LIBRARY winmm REQUIRED)
add_library(winmm INTERFACE)
target_link_libraries(winmm INTERFACE winapi ${MMTIMER_WINMM_LIBRARY})

# The entry: the C runtime calls WinMain itself.
add_library(winmain INTERFACE)
