#!/usr/bin/env bash
# What runs under Wine for a build ends with what started it: after "ctest -N", which
# lists a test program's tests through Wine once the program is newer than its list,
# and after a run of a single test, no process of the build's prefix is left (its wine
# server, Wine's own programs, the desktop's X server and window manager). Only this
# build's prefix is looked at: other builds on the machine may be running theirs.
# Run alone, since it ends the desktop that the build's other tests share.
# Usage: check-nothing-left.sh <build dir> <ctest>
set -euo pipefail
build=$(cd "$1" && pwd) ctest=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness/common.sh"
source "$here/prefix-processes.sh"
export WINEPREFIX=$build/wine

# The tests of this folder, which holds a test program and the test that ends the
# desktop, as a user runs them there; ctest keeps its logs beside them.
tests=$build/tests/windows
listed=$(mktemp)
trap 'rm -rf "$tests/Testing" "$listed"' EXIT

nothing_runs() { [ -z "$(prefix_processes)" ]; }
expect_nothing_left() {
    wait_for 60 nothing_runs || fail "left running after $1: $(prefix_processes | tr '\n' ';')"
    echo "$1: no process of $WINEPREFIX left"
}

"$here/../harness/wine.py" stop "$build"
expect_nothing_left "the desktop's stop"

# As after a rebuild: the test program is newer than its list.
lists=("$tests"/*_tests.cmake)
[ -f "${lists[0]}" ] || fail "no list of tests in $tests"
rm -f "${lists[@]}"
"$ctest" --test-dir "$tests" -N >"$listed" 2>&1 || fail "ctest -N failed: $(cat "$listed")"
for list in "${lists[@]}"; do
    [ -s "$list" ] || fail "ctest -N did not list the tests again: no $list"
done
first=$(sed -n 's/^ *Test *#[0-9]*: \([^ ]*\.[^ ]*\)$/\1/p' "$listed" | head -n 1)
[ -n "$first" ] || fail "ctest -N lists no test of a test program"
expect_nothing_left "ctest -N"

"$ctest" --test-dir "$tests" -R "^$first\$" >/dev/null 2>&1 || fail "the run of $first failed"
expect_nothing_left "ctest -R $first"
