#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) with a window manager (openbox), and
# tears both down afterwards, whatever happens.
# Usage: with-desktop.sh command [args...]
set -euo pipefail

cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

source "$(dirname "$0")/common.sh"

# Xvfb picks a free display itself and writes its number once it is ready. Now and then
# under load a fresh server is not yet, or no longer, reachable when openbox starts:
# then both start again, a few times, before the test gives up.
start_desktop() {
    local display_file wm_log
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
    xvfb_pid=$!
    wait_for 60 test -s "$display_file" || { echo "Xvfb did not start" >&2; return 1; }
    DISPLAY=":$(head -n 1 "$display_file")"
    export DISPLAY
    rm -f "$display_file"
    wait_for 60 xdpyinfo || { echo "Xvfb did not answer on $DISPLAY" >&2; return 1; }

    wm_log=$(mktemp)
    openbox --sm-disable >"$wm_log" 2>&1 &
    wm_pid=$!
    if ! wait_for 60 wmctrl -m; then
        echo "openbox did not start on $DISPLAY:" >&2
        cat "$wm_log" >&2
        rm -f "$wm_log"
        return 1
    fi
    rm -f "$wm_log"
}

unset WAYLAND_DISPLAY
for attempt in 1 2 3; do
    start_desktop && break
    cleanup
    wm_pid= xvfb_pid=
    [ "$attempt" -lt 3 ] || exit 1
done

"$@"
