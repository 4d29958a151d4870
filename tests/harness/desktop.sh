#!/usr/bin/env bash
# The desktop that Windows programs of a build run on under Wine: a Wine prefix in the
# build folder, a persistent wine server, and a private X server (Xvfb) with a window
# manager (openbox). Sourced by wine.sh, which starts it when needed; run by hand or by
# CTest's cleanup to end it:
#     tests/harness/desktop.sh stop <build dir>
#
# A program may run in a prefix of other settings instead, named by MMTIMER_WINE_VARIANT
# (see variant_settings), on the same X server with a wine server of its own.

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

desktop_state() { echo "$1/wine-desktop"; }

# The build's own prefix is Wine's as it comes; the variants' are beside it.
prefix_of() { echo "$1/wine${2:+-variants/$2}"; }

# The settings of a variant, one a line: key|value name|type|data. windows10-<dpi>: the
# frame of Windows 10 and 11 (a padded border of 4 px and a caption of 22 px at 96 dpi,
# given in twips, as Windows keeps them, so that they scale with the density) on a
# screen of <dpi> dots per inch.
variant_settings() {
    case $1 in
    windows10-[1-9]*)
        local dpi=${1#windows10-}
        echo 'HKCU\Control Panel\Desktop\WindowMetrics|PaddedBorderWidth|REG_SZ|-60'
        echo 'HKCU\Control Panel\Desktop\WindowMetrics|CaptionHeight|REG_SZ|-330'
        echo "HKCU\\Control Panel\\Desktop|LogPixels|REG_DWORD|$dpi"
        echo "HKCC\\Software\\Fonts|LogPixels|REG_DWORD|$dpi"
        ;;
    *) echo "no Wine variant $1" >&2; return 1 ;;
    esac
}

desktop_environment() {
    WINEPREFIX=$(prefix_of "$1" "${MMTIMER_WINE_VARIANT:-}")
    export WINEPREFIX
    export WINEDEBUG=-all
    # No offer to install Mono or Gecko while the prefix is made: a dialog nobody sees.
    # No menu entries and icons in the Linux user's desktop for the shortcuts that
    # programs make in the prefix (winemenubuilder): nothing outside the build.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset WAYLAND_DISPLAY
    # Wine makes its servers' socket folders under TMPDIR: in the build, rather than one
    # more folder in /tmp for every server that a run starts.
    export TMPDIR
    TMPDIR="$(desktop_state "$1")/tmp"
    mkdir -p "$TMPDIR"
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

# Starts the X server and its window manager unless they run; the caller holds the
# state's lock on file descriptor 9, which what it starts must not inherit, or the lock
# would stay held.
desktop_start() {
    local build=$1 state attempt
    state=$(desktop_state "$build")
    for attempt in 1 2 3; do
        desktop_alive "$state" && break
        # Now and then under load a fresh X server is not yet, or no longer, reachable
        # when openbox starts: then both start again.
        desktop_stop "$build"
        start_x "$state" || [ "$attempt" -lt 3 ] || return 1
    done
}

# Makes the prefix of WINEPREFIX where it is new and starts its wine server unless it
# runs, on the display that DISPLAY names; the caller holds the prefix's lock on file
# descriptor 9, as for desktop_start.
prefix_start() {
    prefix_make "$@" || return 1
    start_server
}

# Makes the prefix of WINEPREFIX where it is new; nothing that this starts outlives it.
# The caller holds the prefix's lock, as for prefix_start.
prefix_make() {
    local build=$1 loader=$2 variant=${MMTIMER_WINE_VARIANT:-}
    if [ ! -f "$WINEPREFIX/system.reg" ] || { [ -n "$variant" ] && [ ! -f "$WINEPREFIX/variant-settings" ]; }; then
        # Its server first, so that the programs that make it share one, and ended once
        # they are done, which saves the registry: its files tell that the prefix is made.
        mkdir -p "$WINEPREFIX"
        start_server
        [ -f "$WINEPREFIX/system.reg" ] || "$loader" wineboot --init </dev/null >/dev/null 2>&1 9>&- || true
        if [ -n "$variant" ]; then
            apply_variant_settings "$loader" "$variant" || return 1
            share_system_files "$build"
        fi
        /usr/lib/wine/wineserver -k 2>/dev/null || true
        /usr/lib/wine/wineserver -w 2>/dev/null || true
        if [ -n "$variant" ]; then variant_settings "$variant" >"$WINEPREFIX/variant-settings"; fi
    fi
    # Debian's Wine 8 looks for its own fonts (Debian's fonts-wine) beside its data
    # folder, where they are not, so a new prefix has none of them and "MS Sans Serif"
    # falls back to a Linux face. The prefix gets them where Windows keeps its fonts.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts font
    if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] && [ ! -e "$fonts/sserife.fon" ]; then
        for font in /usr/share/wine/fonts/*; do ln -sf "$font" "$fonts/"; done
    fi
}

# A variant's system files (about 1.2 GB of them) are the same as those of the build's
# own prefix, file for file: where that has them, each is kept once, the prefix's own,
# linked from both. Wine only reads them once a prefix is made. The build's prefix is
# whole, and no other variant links to it meanwhile, under its lock.
share_system_files() {
    local build=$1 base folder folders=()
    base=$(prefix_of "$build")
    (
        flock 8
        [ -f "$base/system.reg" ] || exit 0
        for folder in system32 syswow64 winsxs; do
            [ -d "$base/drive_c/windows/$folder" ] && [ -d "$WINEPREFIX/drive_c/windows/$folder" ] &&
                folders+=("$base/drive_c/windows/$folder" "$WINEPREFIX/drive_c/windows/$folder")
        done
        [ ${#folders[@]} -eq 0 ] || hardlink --ignore-time --keep-oldest --quiet "${folders[@]}" >/dev/null 2>&1 || true
    ) 8>"$(desktop_state "$build")/lock-$(basename "$base")"
}

# One server for the whole run; a second start finds it running and just ends.
start_server() { setsid /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 9>&- || true; }

# Writes a variant's settings into its prefix.
apply_variant_settings() {
    local loader=$1 variant=$2 settings key name type data
    settings=$(variant_settings "$variant") || return 1
    while IFS='|' read -r key name type data; do
        "$loader" reg add "$key" /v "$name" /t "$type" /d "$data" /f </dev/null >/dev/null 2>&1 9>&- ||
            { echo "cannot set $name in the prefix of $variant" >&2; return 1; }
    done <<<"$settings"
}

# What runs in the prefix of WINEPREFIX or in one of its variants: Wine's programs and
# servers, and the desktop's X server and window manager, all started with WINEPREFIX
# set to one of them; one "pid command line" a line. Nothing of another build's
# prefixes, nor the scripts around them.
prefix_processes() {
    local dir program environment
    for dir in /proc/[0-9]*; do
        program=$(readlink "$dir/exe" 2>/dev/null) || continue
        case $program in
        /usr/lib/wine/* | */Xvfb | */openbox) ;;
        *) continue ;;
        esac
        environment=$'\n'$(tr '\0' '\n' <"$dir/environ" 2>/dev/null)$'\n'
        case $environment in
        *$'\n'"WINEPREFIX=$WINEPREFIX"$'\n'* | *$'\n'"WINEPREFIX=$WINEPREFIX-variants/"*) ;;
        *) continue ;;
        esac
        echo "${dir#/proc/} $(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)"
    done
}

desktop_stop() {
    local build=$1 state name prefix
    state=$(desktop_state "$build")
    for prefix in "$(prefix_of "$build")" "$(prefix_of "$build")"-variants/*; do
        [ -d "$prefix" ] || continue
        WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
        # Until the server has ended, and written the registry to its files.
        WINEPREFIX=$prefix timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
    done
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
