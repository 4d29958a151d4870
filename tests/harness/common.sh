# Sourced by the desktop tests and the Windows checks: waiting for a condition, failing,
# the end of the program under test, its window worked and watched, and a Wine desktop
# of a check's own with its paths.

wait_for() {  # wait_for <seconds> <command...>: until the command succeeds
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits for the program with this pid, started in the background, to end by itself, and
# fails unless its exit code is 0.
expect_clean_exit() {
    local pid=$1 status
    wait_for 30 bash -c "! kill -0 $pid" || fail "the program did not end"
    set +e
    wait "$pid"
    status=$?
    set -e
    trap - EXIT  # start_program's: the program is reaped, nothing is left to kill
    [ "$status" -eq 0 ] || fail "exit code $status"
}

# Starts the program under test in the background as $app, and kills it when the test
# ends early; expect_clean_exit waits for its own end and lifts that.
start_program() {
    "$@" &
    app=$!
    trap 'kill "$app" 2>/dev/null || true' EXIT
}

# Waits for a visible window with exactly this title and prints its id; fails if none
# appears.
visible_window() {
    local title=$1
    wait_for 30 xdotool search --onlyvisible --name "^$title\$" || fail "no window titled $title appeared"
    xdotool search --onlyvisible --name "^$title\$" | head -n 1
}

# The window $window of the real program, at the X server's 96 dpi (the design was
# drawn at 120): the Delay field stands at 64,38, "Enable" at 6,90 and "Disable" at
# 77,90, each button 60 x 20. A click in each, and a Delay of 0, with which "Enable"
# fails with the box "TMMTimer Error".
click_enable() { xdotool mousemove --window "$window" 36 100 click 1; }
click_disable() { xdotool mousemove --window "$window" 107 100 click 1; }
enable_with_delay_0() {
    xdotool mousemove --window "$window" 90 46 click 1 key ctrl+a type 0
    click_enable
}
# Whether the counter moves, from two pictures of the window 0.2 s apart.
snapshot() { xwd -silent -id "$window" | sha256sum; }
counter_moves() { local a; a=$(snapshot); sleep 0.2; [ "$a" != "$(snapshot)" ]; }
counter_still() { local a; a=$(snapshot); sleep 0.2; [ "$a" = "$(snapshot)" ]; }

# A folder of the check's own for a Wine prefix and desktop, which wine.py keeps in the
# folder it is given: made empty now, and its desktop ended and the folder removed
# however the check ends. Sets scratch.
fresh_wine_scratch() {
    scratch=$1
    trap end_wine_scratch EXIT
    end_wine_scratch
    mkdir -p "$scratch"
}
end_wine_scratch() {
    [ ! -d "$scratch" ] || "$(dirname "${BASH_SOURCE[0]}")/wine.py" stop "$scratch"
    rm -rf "$scratch"
}

# A Windows path on drive C: of the prefix of WINEPREFIX as Linux sees it, and what the
# folder there holds, its names on one line; a Linux path as Wine's programs see it (on
# drive Z:).
unix_path() { local path=${1#C:\\}; echo "$WINEPREFIX/drive_c/${path//\\//}"; }
contents() { (cd "$(unix_path "$1")" 2>/dev/null && ls | tr '\n' ' '); }
windows_path() { local path=Z:$1; echo "${path//\//\\}"; }
