#!/usr/bin/env bash
# The desktop that Windows programs of a build run on under Wine: a Wine prefix in the
# build folder, a persistent wine server, and a private X server (Xvfb) with a window
# manager (openbox). Sourced by wine.sh, which starts it when needed; run by hand or by
# CTest's cleanup to end it:
#     tests/wine/desktop.sh stop <build dir>

source "$(dirname "${BASH_SOURCE[0]}")/../program/common.sh"

desktop_state() { echo "$1/wine-desktop"; }

desktop_environment() {
    export WINEPREFIX=$1/wine
    export WINEDEBUG=-all
    # No offer to install Mono or Gecko while the prefix is made: a dialog nobody sees.
    # No menu entries and icons in the Linux user's desktop for the shortcuts that
    # programs make in the prefix (winemenubuilder): nothing outside the build.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset WAYLAND_DISPLAY
    mkdir -p "$(desktop_state "$1")"
}

# The X server answers and has its window manager (a process that is gone may linger
# as a zombie, which kill -0 would take for alive).
desktop_alive() {
    local state=$1
    [ -s "$state/display" ] && DISPLAY=$(cat "$state/display") wmctrl -m >/dev/null 2>&1
}

# Starts Xvfb and openbox for the state folder; false if either does not come up.
start_x() {
    local state=$1
    : >"$state/display"
    # Xvfb picks a free display itself and writes its number once it is ready.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$state/display.new" </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$state/xvfb.pid"
    wait_for 60 test -s "$state/display.new" || { echo "Xvfb did not start" >&2; return 1; }
    echo ":$(head -n 1 "$state/display.new")" >"$state/display"
    rm -f "$state/display.new"
    DISPLAY=$(cat "$state/display") setsid openbox --sm-disable </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$state/openbox.pid"
    wait_for 60 env DISPLAY="$(cat "$state/display")" wmctrl -m || { echo "openbox did not start" >&2; return 1; }
}

# Starts whatever of the desktop is not running; the caller holds the state's lock on
# file descriptor 9, which what it starts must not inherit, or the lock would stay held.
desktop_start() {
    local build=$1 loader=$2 state
    state=$(desktop_state "$build")
    local attempt
    for attempt in 1 2 3; do
        desktop_alive "$state" && break
        # Now and then under load a fresh X server is not yet, or no longer, reachable
        # when openbox starts: then both start again.
        desktop_stop "$build"
        start_x "$state" || [ "$attempt" -lt 3 ] || return 1
    done
    export DISPLAY
    DISPLAY=$(cat "$state/display")
    prefix_prepare "$loader"
    # One server for the whole run; a second start finds it running and just ends.
    setsid /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
}

# Makes the prefix if there is none yet, with the fonts that Windows programs expect.
# The server that makes it ends with its last program: nothing of it outlives this.
prefix_prepare() {
    local loader=$1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$loader" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
        timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
    fi
    # Debian's Wine 8 looks for its own fonts (Debian's fonts-wine) beside its data
    # folder, where they are not, so a new prefix has none of them and "MS Sans Serif"
    # falls back to a Linux face. The prefix gets them where Windows keeps its fonts.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts font
    if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] && [ ! -e "$fonts/sserife.fon" ]; then
        for font in /usr/share/wine/fonts/*; do ln -sf "$font" "$fonts/"; done
    fi
}

# What runs in the prefix of the environment: Wine's programs and server, and the
# desktop's X server and window manager, all started with WINEPREFIX set to it; one
# "pid command line" a line. Nothing of another prefix, nor the scripts around them.
prefix_processes() {
    local dir program
    for dir in /proc/[0-9]*; do
        program=$(readlink "$dir/exe" 2>/dev/null) || continue
        case $program in
        /usr/lib/wine/* | */Xvfb | */openbox) ;;
        *) continue ;;
        esac
        tr '\0' '\n' <"$dir/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        echo "${dir#/proc/} $(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)"
    done
}

desktop_stop() {
    local build=$1 state name
    state=$(desktop_state "$build")
    if [ -d "$WINEPREFIX" ]; then
        /usr/lib/wine/wineserver -k 2>/dev/null || true
        # Until the server has ended, and written the registry to its files.
        timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
    fi
    # Only a process that is still the one started: a pid left from an earlier desktop
    # may since have been given to another program.
    local pid program
    for name in openbox xvfb; do
        [ -s "$state/$name.pid" ] || continue
        pid=$(cat "$state/$name.pid")
        program=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null || true)
        case "$name:$program" in
        openbox:openbox*|xvfb:Xvfb*) kill "$pid" 2>/dev/null || true ;;
        esac
        rm -f "$state/$name.pid"
    done
    rm -f "$state/display" "$state"/output.*
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    [ "${1:-}" = stop ] && [ -n "${2:-}" ] || { echo "usage: $0 stop <build dir>" >&2; exit 2; }
    build=$(cd "$2" && pwd)
    desktop_environment "$build"
    desktop_stop "$build"
fi
