# Sourced by ./run.sh and ./test.sh: installs the Debian packages that are missing,
# and does nothing at all when everything is there.

# To build and run the program, on X11 (qt6-qpa-plugins) or Wayland (qt6-wayland); Wine's
# fonts carry the face the window was designed with, "MS Sans Serif", and DejaVu stands
# in where a face is missing.
MMTIMER_RUN_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins qt6-wayland fonts-dejavu-core fonts-wine)
# To build and run every test as well; the desktop tests run the program on a private
# X server with a window manager and drive it from outside, and on a headless Weston
# (with a module of ours on libweston) through the accessibility bus (at-spi on a
# session bus of their own, worked with gdbus); the package test makes the Debian
# package (dpkg-shlibdeps) and checks it (appstreamcli, lintian); the fuzz
# preset needs clang with its libFuzzer runtime, and llvm's symbolizer puts names in its
# reports; the Windows presets cross-build with mingw-w64's -posix compilers (GoogleTest
# from the googletest sources) and test under Wine, with the design's font from Wine's
# fonts (among the packages to run), and draw the program's Windows icon from its SVG
# at build time (rsvg-convert from librsvg2-bin, icotool from icoutils, whose wrestool
# the tests read the built program's resources with); the benchmark's smoke test draws
# its plot with gnuplot. 32-bit Wine (wine32)
# is left out: it needs the i386 architecture, which would upgrade much of the system.
MMTIMER_TEST_PACKAGES=("${MMTIMER_RUN_PACKAGES[@]}" libgtest-dev googletest gnuplot-nox
    xvfb openbox xdotool wmctrl x11-apps x11-utils desktop-file-utils dpkg-dev appstream lintian
    weston libweston-10-dev pkgconf dbus-daemon at-spi2-core libglib2.0-bin procps
    clang libclang-rt-dev llvm
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 librsvg2-bin icoutils)

install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
