# What an attacker meets in the programs: hardened as Debian builds its own packages.
#
# On Linux, what dpkg-buildflags gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all on
# Debian 12: the strong stack protector, fortified C library calls (_FORTIFY_SOURCE=2,
# which needs the optimiser, so not in Debug), format strings checked, relocations
# read-only and bound at start (full RELRO, -z now), and a position-independent
# program, which Debian's compilers make by default (dpkg-buildflags adds nothing for
# it); and control-flow protection on x86 (-fcf-protection), which newer dpkg adds
# there. The package's test checks each on the program it ships. On Windows the strong stack protector (GCC's, from libssp, linked
# statically), and the image as mingw-w64's linker makes it by default, said here so
# that it stays: relocatable at any address (ASLR, high entropy for 64 bits) and its
# data not executable (DEP).
#
# The sanitizers' builds go without (their presets set MMTIMER_HARDENING OFF): the
# fortified calls would bypass AddressSanitizer's checks of the same functions, and
# each sanitizer brings its own run-time checks.
option(MMTIMER_HARDENING "Build with the hardening that Debian's own packages have" ON)
if(NOT MMTIMER_HARDENING)
  return()
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # Not defined twice where a compiler defines it itself.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    add_compile_options(-fcf-protection)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(-Wl,--high-entropy-va)
  endif()
endif()
