# Windows: every choice that the platform makes, in one place.
#
# - The Windows API is Windows itself: the SDK's headers and import libraries that
#   mingw-w64 ships, under the same target names as platform/linux's on Linux (winapi,
#   user32, winmm, winmain), so that the layers above link alike on both. The
#   functions of DLLs that are no KnownDLLs are bound at the program's start, after
#   its start-up has made the system folder the only place DLLs load from
#   (platform/windows).
# - The form library's backend is plain Win32 (vcl/win32), and the tests' side of it
#   tests/support/win32, whose main every test program under Wine has.
# - Tests that only Windows has (tests/windows): TMMTimer on the real winmm, and with
#   the desktop the real mmtimer.exe driven from outside, its ZIP, its installer and
#   its resources. Cross-built, every test and tool runs under Wine, through the
#   tests' runner (tests/harness/wine.py) as CTest's emulator.
# - The benchmark's Windows side (tools/bench/win32): with the desktop, the window
#   section, which drives the real mmtimer.exe.
# - The program carries an icon drawn from app/mmtimer.svg (WindowsIcon.cmake); the
#   packages are an installer and a ZIP (cmake/Package.cmake).

enable_language(RC)  # form files, the manifest and the icon are compiled in as resources

# The API: <windows.h> and user32 (MessageBoxA, windows and controls).
add_library(winapi INTERFACE)
target_link_libraries(winapi INTERFACE user32)
# No min/max macros over std::min and std::max, none of the rarely used headers, and
# the API of Windows 7 and later. The code calls each function by its A or W name.
target_compile_definitions(winapi INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# What the program needs of Windows beyond the SDK (platform/windows).
add_subdirectory(platform/windows)

# The timer functions, winmm, and the common controls, comctl32 (which the form library
# links by that name): neither is a KnownDLL, so a static import of either would be
# looked for beside the program first. Their functions are bound at the program's start
# to the DLL in the system folder instead, and the program's static imports are
# KnownDLLs alone.
add_library(winmm INTERFACE)
target_link_libraries(winmm INTERFACE winapi system_folder_imports)
add_library(comctl32 INTERFACE)
target_link_libraries(comctl32 INTERFACE system_folder_imports)

# The entry: the C runtime calls WinMain itself, once the program's start-up has made
# the system folder the only place that DLLs are loaded from.
add_library(winmain INTERFACE)
target_link_libraries(winmain INTERFACE dll_search)

include(${CMAKE_CURRENT_LIST_DIR}/../WindowsIcon.cmake)

set(MMTIMER_PLATFORM win32)  # the folder of a tool's Windows side
set(MMTIMER_BACKEND win32)
set(MMTIMER_SOAK OFF)  # the soak runs the window offscreen, which only Qt can

if(CMAKE_CROSSCOMPILING)
  # Tests and tools run under Wine, in a prefix of this build. The loader is kept in
  # the cache, where ./test.sh looks whether it is installed.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(wine_loader /usr/lib/wine/wine64 CACHE INTERNAL "The Wine loader of this build's programs")
  else()
    set(wine_loader /usr/lib/wine/wine CACHE INTERNAL "The Wine loader of this build's programs")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/harness/wine.py ${CMAKE_BINARY_DIR} ${wine_loader})
endif()

if(MMTIMER_TESTS)
  # No GoogleTest is packaged for mingw: built from the sources Debian ships.
  include(${CMAKE_CURRENT_LIST_DIR}/../GoogleTestFromSource.cmake)
endif()
set(MMTIMER_TEST_FOLDERS support/win32 vcl windows bench)
if(MMTIMER_GUI)
  list(INSERT MMTIMER_TEST_FOLDERS 2 app)
endif()
