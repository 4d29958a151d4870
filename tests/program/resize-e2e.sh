#!/usr/bin/env bash
# The real program's window as the user and the window manager size it: maximised, and
# in full screen, it keeps that state and size; restored, it is back at its designed
# place and size; resized by hand, it keeps the size it was given. Then the window
# manager closes it and the program ends with exit code 0.
# Usage: desktop.py x11 resize-e2e.sh <program>
set -euo pipefail
program=$1

source "$(dirname "$0")/../harness/common.sh"

start_program "$program"

window=$(visible_window Form1)

# The window's place and size, its frame included: the frame is the window manager's
# window that holds it.
frame_of() { xwininfo -children -id "$window" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p'; }
outer() {
    xwininfo -id "$(frame_of)" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x "," y " " w "x" h }'
}
client_size() { xwininfo -id "$window" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }'; }
state() { xprop -id "$window" _NET_WM_STATE; }
has_state() { state | grep -q "$1"; }
larger_than() {  # larger_than <width> <height>: the client area is at least that large
    local size
    size=$(client_size)
    [ "${size%x*}" -ge "$1" ] && [ "${size#*x}" -ge "$2" ]
}

# Once the program has handled a click, it has handled what the window manager told it
# before; a window that refits itself would have asked for its old size by then, and
# the window manager answers within the second that follows. Each time, the click
# changes what shows: "Enable" starts the counter, "Disable" stops it.
counting=false
program_caught_up() {
    if $counting; then
        click_disable
        wait_for 20 counter_still || fail "the program does not answer a click on Disable"
        counting=false
    else
        click_enable
        wait_for 20 counter_moves || fail "the program does not answer a click on Enable"
        counting=true
    fi
}
keeps() {  # keeps <what> <command...>: true now and for a second after the program caught up
    local what=$1; shift
    program_caught_up
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        "$@" || fail "the window does not stay $what: $(outer), $(state)"
        sleep 0.1
    done
}

wait_for 10 bash -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q ' = '" || fail "the window was not framed"
designed=$(outer)
echo "designed: $designed"

# The screen is 1280 x 1024.
for how in maximized_vert,maximized_horz fullscreen; do
    wmctrl -i -r "$window" -b "add,$how"
    case $how in
    fullscreen)
        in_state() { has_state _NET_WM_STATE_FULLSCREEN && larger_than 1280 1024; } ;;
    *)
        in_state() { has_state _NET_WM_STATE_MAXIMIZED_VERT && has_state _NET_WM_STATE_MAXIMIZED_HORZ &&
                     larger_than 1200 900; } ;;
    esac
    wait_for 10 in_state || fail "not $how: $(outer), $(state)"
    keeps "$how" in_state
    echo "$how: $(outer)"

    wmctrl -i -r "$window" -b "remove,$how"
    restored() { ! has_state _NET_WM_STATE_MAXIMIZED && ! has_state _NET_WM_STATE_FULLSCREEN &&
                 [ "$(outer)" = "$designed" ]; }
    wait_for 10 restored || fail "not back at $designed after $how: $(outer), $(state)"
    keeps "restored" restored
    echo "restored: $(outer)"
done

xdotool windowsize "$window" 320 240
by_hand() { [ "$(client_size)" = 320x240 ]; }
wait_for 10 by_hand || fail "not resized by hand: $(client_size)"
keeps "at the size given by hand" by_hand
echo "resized by hand: $(outer)"

wmctrl -i -c "$window"
expect_clean_exit "$app"
echo "closed by the window manager: exit code 0"
