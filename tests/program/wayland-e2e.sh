#!/usr/bin/env bash
# The real program as a Wayland client: its window "Form1" appears on the compositor
# with its design; with a Delay of 50 "Enable" counts, no faster than the delay allows;
# "Disable" stops the counting; a Delay of 0 makes "Enable" fail with the box "TMMTimer
# Error", which "OK" dismisses; then the compositor closes the window and the program
# ends with exit code 0. The program is worked through the accessibility bus, as a
# screen reader would, since Wayland lets no client send input to another; windows are
# listed and closed by the compositor's module. A screenshot of the desktop with the
# window is left in the current folder as wayland-window.png.
# Usage: with-wayland.sh <weston-control.so> wayland-e2e.sh <program>
set -euo pipefail
program=$1
here=$(dirname "$0")

source "$here/../harness/common.sh"
source "$here/atspi.sh"

# The compositor's mapped windows, "<width>x<height> <title>" a line.
toplevels() {
    local list=$XDG_RUNTIME_DIR/toplevels.$RANDOM
    echo "list $list" 1<>"$MMTIMER_WESTON_CONTROL"
    wait_for 10 test -e "$list" || { echo "the compositor does not answer" >&2; return 1; }
    cat "$list"
    rm -f "$list"
}
shown() { toplevels | grep -q "^[0-9]*x[0-9]* $1\$"; }

start_program "$program"
wait_for 30 shown Form1 || fail "no window Form1 on the compositor: $(toplevels)"
echo "on the compositor: $(toplevels | tr '\n' ' ')"

find_application "$app"
wait_for 30 top_level Form1 || fail "no window Form1 on the accessibility bus"
window=$(top_level Form1)

# The design at 96 dpi (it was drawn at 120): role, name, x,y,width,height in the window,
# and a field's text.
design="text||64,6,71,19|0
push button|Enable|6,90,60,20|
push button|Disable|77,90,60,20|
label|Counter|19,6,39,20|
text||64,38,71,19|10
label|Delay|26,38,33,20|
text||64,64,71,19|5
label|Resolution|0,64,58,20|"
shows() {
    local control role
    for control in $(children "$window"); do
        role=$(role "$control")
        echo "$role|$(name "$control")|$(extents "$control")|$([ "$role" != text ] || text "$control")"
    done
}
designed() { [ "$(shows | sort)" = "$(sort <<<"$design")" ]; }
wait_for 30 designed || fail "the window shows:"$'\n'"$(shows)"
IFS=, read -r _ _ width height <<<"$(extents "$window")"
while IFS='|' read -r _ caption rectangle _; do
    IFS=, read -r x y w h <<<"$rectangle"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$width" ] && [ $((y + h)) -le "$height" ] ||
        fail "${caption:-a field} at $rectangle is not whole in the window of ${width}x$height"
done <<<"$design"
echo "the design, in a window of ${width}x$height"

# The desktop with the window, for whoever looks at this run.
shot=$(mktemp -d "$XDG_RUNTIME_DIR/shot.XXXXXX")
(cd "$shot" && weston-screenshooter) || fail "no screenshot"
mv "$shot"/*.png wayland-window.png
echo "screenshot: $PWD/wayland-window.png"

control_at() {  # the window's control at x,y,width,height
    local control
    for control in $(children "$window"); do
        [ "$(extents "$control")" = "$1" ] && echo "$control" && return 0
    done
    fail "no control at $1"
}
counter=$(control_at 64,6,71,19)
delay=$(control_at 64,38,71,19)
enable=$(find_in "$window" "push button" Enable)
disable=$(find_in "$window" "push button" Disable)

# No tick comes before its time, so 20 ticks of 50 ms take a second at the least.
set_text "$delay" 50
start=$EPOCHREALTIME
press "$enable"
counted() { [ "$(text "$counter")" -ge 20 ]; }
wait_for 30 counted || fail "the counter stands at $(text "$counter") after Enable"
took=$(awk -v from="$start" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.2f", to - from }')
awk -v took="$took" 'BEGIN { exit !(took >= 1.0) }' || fail "20 ticks of 50 ms came in $took s"
echo "counting after Enable: 20 ticks in $took s"

press "$disable"
# Once no tick came for twenty delays, none may come for twenty more.
still() { local before; before=$(text "$counter"); sleep 1; [ "$(text "$counter")" = "$before" ]; }
wait_for 20 still || fail "the counter does not stop after Disable"
stopped=$(text "$counter")
sleep 1
[ "$(text "$counter")" = "$stopped" ] || fail "the counter rose from $stopped to $(text "$counter") after Disable"
echo "stopped at $stopped after Disable"

set_text "$delay" 0
press "$enable"
wait_for 30 top_level "TMMTimer Error" || fail "no box after Enable with a Delay of 0"
box=$(top_level "TMMTimer Error")
find_in "$box" label "fails to create timer event" >/dev/null || fail "the box does not say it fails to create the timer event"
wait_for 30 shown "TMMTimer Error" || fail "the box is not on the compositor: $(toplevels)"
echo "box: $(toplevels | grep ' TMMTimer Error$')"
press "$(find_in "$box" "push button" OK)"
dismissed() { ! top_level "TMMTimer Error" && ! shown "TMMTimer Error"; }
wait_for 30 dismissed || fail "OK did not dismiss the box"
kill -0 "$app" 2>/dev/null || fail "the program ended with the box"
[ "$(text "$counter")" = "$stopped" ] || fail "the counter moved with the failed Enable"
echo "box dismissed, the counter still at $stopped"

echo "close Form1" 1<>"$MMTIMER_WESTON_CONTROL"
expect_clean_exit "$app"
echo "closed by the compositor: exit code 0"
