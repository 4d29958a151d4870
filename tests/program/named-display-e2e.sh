#!/usr/bin/env bash
# The real program with DISPLAY unset and its display named in Qt's own options: with
# "-display", alone and beside "-platform xcb", its window shows and the window
# manager closes it with exit code 0. "-platform xcb:<options>" is Qt's to judge: the
# window shows, or the program says in one line why Qt's platform did not start, and
# ends with exit code 1.
# Usage: desktop.py x11 named-display-e2e.sh <program>
set -euo pipefail
program=$1

source "$(dirname "$0")/../harness/common.sh"

display=$DISPLAY
for options in "-display $display" "-platform xcb -display $display"; do
    # shellcheck disable=SC2086  # the options are words
    start_program env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" $options
    window=$(visible_window Form1)
    wmctrl -i -c "$window"
    expect_clean_exit "$app"
    echo "$options: the window showed; closed by the window manager, exit code 0"
done

output=$(mktemp)
trap 'rm -f "$output"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform "xcb:display=$display" >"$output" 2>&1 &
app=$!
shows_or_ends() { xdotool search --onlyvisible --name '^Form1$' || ! kill -0 "$app"; }
wait_for 30 shows_or_ends || { kill "$app"; fail "-platform xcb:display=$display: neither a window nor an end"; }
if window=$(xdotool search --onlyvisible --name '^Form1$' | head -n 1) && [ -n "$window" ]; then
    wmctrl -i -c "$window"
    expect_clean_exit "$app"
    echo "-platform xcb:display=$display: the window showed; closed by the window manager, exit code 0"
else
    set +e
    wait "$app"
    status=$?
    set -e
    said=$(cat "$output")
    [ "$status" -eq 1 ] && [ "$(wc -l <<<"$said")" -eq 1 ] &&
        [[ "$said" == "$(basename "$program") cannot start on this desktop: "* ]] ||
        fail "-platform xcb:display=$display: exit code $status: $(cat "$output")"
    echo "-platform xcb:display=$display: \"$said\", exit code 1 (Qt's platform has no such option)"
fi
