#!/usr/bin/env bash
# Runs a Windows program of a build under Wine: CTest's emulator for the Windows
# presets, and how to run one by hand:
#     tests/harness/wine.sh <build dir> <wine loader> <program.exe> [args...]
# Everything lives in the build folder: the Wine prefix, and one desktop for the whole
# run (a private X server with a window manager, and a persistent wine server), which
# the first program to need it starts. tests/harness/desktop.sh stop ends it. With
# MMTIMER_WINE_VARIANT set, the program runs in that variant's prefix (desktop.sh).
#
# What Wine starts on the side (its server, services, explorer) must not inherit the
# caller's output: CTest waits for every holder of a test's output pipe to go before it
# ends the test. So the program writes to a file, which is shown once it has ended
# (with Windows' \r\n as \n), and its exit code passes through.
set -euo pipefail
build=$(cd "$1" && pwd)
loader=$2
shift 2

if [ ! -x "$loader" ]; then
    case "$loader" in
    */wine) echo "32-bit Wine is not installed ($loader): the 32-bit build's programs cannot run here (Debian: wine32, with the i386 architecture)" >&2 ;;
    *) echo "Wine is not installed ($loader): Debian's wine64 provides it" >&2 ;;
    esac
    exit 1
fi

source "$(dirname "$0")/desktop.sh"
desktop_environment "$build"
state=$(desktop_state "$build")
output=$(mktemp "$state/output.XXXXXX")
trap 'rm -f "$output"' EXIT
run() {
    set +e
    "$loader" "$@" </dev/null >"$output" 2>&1 9>&-
    status=$?
    set -e
}
prefix_lock() { echo "$state/lock-$(basename "$WINEPREFIX")"; }

# Listing a test program's tests, which CTest does whenever a test program is newer
# than its list, for "ctest -N" too, needs no desktop, and no test follows that would
# end one. So unless the desktop runs already, the program runs without an X server,
# under a server that ends with it, and nothing of it is left once it has ended.
listing=false
for argument; do [ "$argument" = --gtest_list_tests ] && listing=true; done
if $listing && ! desktop_alive "$state"; then
    unset DISPLAY
    exec 9>"$(prefix_lock)"
    flock 9
    prefix_make "$build" "$loader"
    run "$@"
    timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
    exec 9>&-
else
    ( flock 9; desktop_start "$build" ) 9>"$state/lock"
    DISPLAY=$(cat "$state/display")
    export DISPLAY
    # Each prefix is made on its own: a variant's need not wait for another's, only for
    # the build's own, whose system files it shares.
    if [ -n "${MMTIMER_WINE_VARIANT:-}" ]; then
        ( WINEPREFIX=$(prefix_of "$build") MMTIMER_WINE_VARIANT='' && flock 9 && prefix_start "$build" "$loader" ) \
            9>"$state/lock-$(basename "$(prefix_of "$build")")"
    fi
    ( flock 9; prefix_start "$build" "$loader" ) 9>"$(prefix_lock)"
    run "$@"
fi
tr -d '\r' <"$output"
exit $status
