#!/usr/bin/env bash
# The real program's error box on a desktop: a delay of 0 makes "Enable" fail with a
# box "TMMTimer Error", which must be transient for the window "Form1". Minimised, it
# takes the window with it; the window, activated again, brings the box back above it
# with the focus, and Return dismisses it. Then the window closes with exit code 0.
# Usage: desktop.py x11 box-e2e.sh <program>
set -euo pipefail
program=$1

source "$(dirname "$0")/../harness/common.sh"

start_program "$program"

window=$(visible_window Form1)
enable_with_delay_0
box=$(visible_window "TMMTimer Error")
echo "box: $(xdotool getwindowgeometry "$box" | tr '\n' ' ')"

owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ $((owner)) -eq "$window" ] || fail "the box is transient for $owner, not for the window $window"

iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }
xdotool windowminimize "$box"
wait_for 10 iconic "$box" || fail "the box was not minimised"
wait_for 10 iconic "$window" || fail "the window stays up while its box is minimised"
echo "minimised with its window"

wmctrl -i -a "$window"
wait_for 10 bash -c "! xprop -id $box WM_STATE | grep -q Iconic" || fail "the box stays minimised under its window"
active() { [ $(($(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p'))) -eq "$1" ]; }
wait_for 10 active "$box" || fail "the box does not have the focus once its window is back"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')  # bottom to top
place() { local i=0 id; for id in $stacking; do [ $((id)) -eq "$1" ] && echo $i; i=$((i + 1)); done; }
[ "$(place "$box")" -gt "$(place "$window")" ] || fail "the box is below its window"
echo "back with its window, above it, with the focus"

xdotool key --clearmodifiers Return
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^TMMTimer Error\$'" || fail "Return did not dismiss the box"
kill -0 "$app" 2>/dev/null || fail "the program ended with the box"

wmctrl -i -c "$window"
expect_clean_exit "$app"
echo "box dismissed, window closed: exit code 0"
