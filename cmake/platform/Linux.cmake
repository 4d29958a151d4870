# Linux: every choice that the platform makes, in one place.
#
# - The Windows API is our own stand-in, platform/linux: its types, MessageBoxA, the
#   timer service and main() -> WinMain, under the target names that Windows' own have
#   (winapi, user32, winmm, winmain), so that the layers above link alike on both.
# - The form library's backend is Qt 6 Widgets (vcl/qt), and the tests' side of it
#   tests/support/qt, both with the desktop (MMTIMER_GUI) only.
# - Tests that only Linux has: the recording fake of the timer functions with
#   TMMTimer's tests on it (tests/fakes, tests/timer), the timer service's
#   (tests/winmm), and with the desktop the real program from outside, on X11 and
#   Wayland, and its packages (tests/program).
# - The benchmark's Linux side (tools/bench/linux): the kernel's thread as a peer, the
#   scale and resolution sections, and with the desktop QTimer as a peer and the window
#   section, which runs the window's soak (tools/soak).
# - The package is a Debian one (cmake/Package.cmake).

add_subdirectory(platform/linux)

set(MMTIMER_PLATFORM linux)  # the folder of a tool's Linux side
set(MMTIMER_BACKEND qt)
set(MMTIMER_SOAK ${MMTIMER_GUI})

if(MMTIMER_TESTS)
  find_package(GTest)  # optional, so that ./run.sh builds the program without it
endif()
set(MMTIMER_TEST_FOLDERS vcl fakes timer winmm bench)
if(MMTIMER_GUI)
  list(PREPEND MMTIMER_TEST_FOLDERS support/qt)
  list(APPEND MMTIMER_TEST_FOLDERS app program)
endif()
