#!/usr/bin/env bash
# The program where its desktop cannot be reached: a display at which nothing answers,
# a Qt platform that does not exist, Wayland without a compositor. Each time one line
# that says why, and exit code 1, where Qt would abort (134) with advice about
# reinstalling.
# Usage: unreachable-desktop.sh <program>
set -uo pipefail
program=$1
name=$(basename "$program")

source "$(dirname "$0")/../harness/common.sh"

# A display number that no X server of this machine has taken.
free_display() {
    local n
    for n in $(seq 990 1099); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
    done
    fail "no display number is free"
}

cannot_start() {  # cannot_start <what> <variable=value...>
    local what=$1 output status
    shift
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1 </dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "$what: exit code $status: $output"
    [ "$(wc -l <<<"$output")" -eq 1 ] && [[ "$output" == "$name cannot start on this desktop: "?* ]] ||
        fail "$what: $output"
    echo "$what: \"$output\", exit code 1"
}

display=$(free_display)
cannot_start "DISPLAY=$display" DISPLAY="$display"
cannot_start "QT_QPA_PLATFORM=nonesuch" QT_QPA_PLATFORM=nonesuch
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
cannot_start "Wayland without a compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-nobody XDG_RUNTIME_DIR="$runtime"
