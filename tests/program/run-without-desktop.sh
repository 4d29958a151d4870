#!/usr/bin/env bash
# ./run.sh, or the program itself, with neither DISPLAY nor WAYLAND_DISPLAY (and no
# platform of Qt's named that needs none): one clear line, a non-zero exit.
# Usage: run-without-desktop.sh <run.sh or program>
set -uo pipefail
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)
status=$?
name=$(basename "$1")
[ "$status" -ne 0 ] || { echo "FAIL: $name succeeded without a desktop" >&2; exit 1; }
expected="mmtimer needs a desktop: neither DISPLAY nor WAYLAND_DISPLAY is set."
[ "$output" = "$expected" ] || { echo "FAIL: $name said: $output" >&2; exit 1; }
echo "$name without a desktop: \"$output\", exit code $status"
