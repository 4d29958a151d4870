#!/usr/bin/env bash
# The real program on a desktop: its window "Form1" appears; in the "running" case a
# mouse click on "Enable" starts the counting and the program keeps running; then the
# window manager closes the window and the program must end with exit code 0.
# Usage: desktop.py x11 window-e2e.sh <program> running|stopped
set -euo pipefail
program=$1
scenario=$2

source "$(dirname "$0")/../harness/common.sh"

start_program "$program"

window=$(visible_window Form1)
echo "window Form1: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"

counter_moves() {  # stricter than common.sh's: three different pictures of the window in a row
    local a b c
    a=$(snapshot); sleep 0.2; b=$(snapshot); sleep 0.2; c=$(snapshot)
    [ "$a" != "$b" ] && [ "$b" != "$c" ]
}

if [ "$scenario" = running ]; then
    click_enable
    wait_for 20 counter_moves || fail "the counter does not rise after a click on Enable"
    kill -0 "$app" 2>/dev/null || fail "the program ended while counting"
    echo "counting after Enable"
fi

wmctrl -i -c "$window"
expect_clean_exit "$app"
echo "closed by the window manager ($scenario): exit code 0"
