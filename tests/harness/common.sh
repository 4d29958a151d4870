# Sourced by the desktop tests and the Windows checks: waiting for a condition, failing,
# the end of the program under test, and a Wine desktop of a check's own.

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
