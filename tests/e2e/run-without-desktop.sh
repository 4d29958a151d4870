#!/usr/bin/env bash
# ./run.sh with neither DISPLAY nor WAYLAND_DISPLAY: one clear line, a non-zero exit.
# Usage: run-without-desktop.sh <run.sh>
set -uo pipefail
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1)
status=$?
[ "$status" -ne 0 ] || { echo "FAIL: run.sh succeeded without a desktop" >&2; exit 1; }
expected="mmtimer needs a desktop: neither DISPLAY nor WAYLAND_DISPLAY is set."
[ "$output" = "$expected" ] || { echo "FAIL: run.sh said: $output" >&2; exit 1; }
echo "run.sh without a desktop: \"$output\", exit code $status"
