# Sourced by ./run.sh and ./test.sh: installs the Debian packages that are missing,
# and does nothing at all when everything is there.

# To build and run the program, on X11 (qt6-qpa-plugins) or Wayland (qt6-wayland); Wine's
# fonts carry the face the window was designed with, "MS Sans Serif", and DejaVu stands
# in where a face is missing.
MMTIMER_RUN_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins qt6-wayland fonts-dejavu-core fonts-wine)
# To build and run every test as well; the desktop tests run the program on a private
# X server with a window manager and drive it from outside, and on a headless Weston
# (with a module of ours on libweston) through the accessibility bus (at-spi on a
# session bus of their own, started and asked whether it is up with gdbus, and worked
# through at-spi's client library from Debian's python3: python3-gi with
# gir1.2-atspi-2.0); the harness that runs them, and the programs under Wine, is
# Python's standard library; the package test makes the Debian
# package (dpkg-shlibdeps) and checks it (appstreamcli, lintian); the fuzz
# preset needs clang with its libFuzzer runtime, and llvm's symbolizer puts names in its
# reports; the Windows presets cross-build with mingw-w64's -posix compilers (GoogleTest
# from the googletest sources) and test under Wine, with the design's font from Wine's
# fonts (among the packages to run), and draw the program's Windows icon from its SVG
# at build time (rsvg-convert from librsvg2-bin, icotool from icoutils, whose wrestool
# the tests read the built program's resources with); the installers are made with
# NSIS; the Windows packages are signed with osslsigncode where a certificate is given,
# and its test makes a throwaway one with openssl; the test that builds the packages
# twice makes the second build in a clone of the commit (git) and shows a difference
# with diffoscope (Debian's diffoscope-minimal); the
# benchmark's smoke test draws its plot with gnuplot, and runs its scale section's Asio
# peer, which builds only where Asio's header is (libasio-dev, standalone and
# header-only). 32-bit Wine comes apart, below.
MMTIMER_TEST_PACKAGES=("${MMTIMER_RUN_PACKAGES[@]}" libgtest-dev googletest gnuplot-nox libasio-dev
    xvfb openbox xdotool wmctrl x11-apps x11-utils desktop-file-utils dpkg-dev appstream lintian
    weston libweston-10-dev pkgconf dbus-daemon at-spi2-core libglib2.0-bin python3 python3-gi gir1.2-atspi-2.0
    clang libclang-rt-dev llvm
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 librsvg2-bin icoutils nsis
    osslsigncode openssl git diffoscope-minimal)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Runs a command as root: directly, or through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "need root or sudo for: $*" >&2
        return 1
    fi
}

install_missing_packages() {
    local missing=() package
    for package in "$@"; do
        installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# 32-bit Wine, for the 32-bit Windows program: Debian's wine32 is an i386 package, so it
# needs the i386 architecture beside the machine's own, which is how Debian sets Wine up
# for both kinds of program (its wiki's steps: dpkg --add-architecture i386, apt-get
# update, then wine32). Packages that both architectures share must then be of one
# release, so the first install also upgrades those already here to the current ones.
# Where the architecture cannot be added this fails and says so, rather than leave the
# 32-bit tests to run on nothing (a 32-bit program under 64-bit Wine alone does nothing
# and exits 0).
install_32bit_wine() {
    installed wine32:i386 && return 0
    local machine
    machine=$(dpkg --print-architecture)
    if [ "$machine" != amd64 ]; then
        echo "32-bit Wine (wine32) needs the i386 architecture beside amd64; this machine is $machine" >&2
        return 1
    fi
    local added=false
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "Adding the i386 architecture, for 32-bit Wine (wine32)"
        as_root dpkg --add-architecture i386 || {
            echo "cannot add the i386 architecture, which 32-bit Wine (wine32) needs" >&2
            return 1
        }
        added=true
    fi
    echo "Installing wine32"
    if ! as_root apt-get update -qq ||
        ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32; then
        echo "cannot install 32-bit Wine (wine32) for the i386 architecture" >&2
        # An architecture that its sources do not carry would fail every later update.
        if $added; then
            as_root dpkg --remove-architecture i386 && as_root apt-get update -qq || true
        fi
        return 1
    fi
}
