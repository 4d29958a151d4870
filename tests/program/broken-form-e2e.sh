#!/usr/bin/env bash
# The program built with a broken design, on a desktop: a box titled after the program
# shows the exception, no window "Form1" ever appears, and once the box is dismissed
# the program ends with exit code 0.
# Usage: desktop.py x11 broken-form-e2e.sh <program>
set -euo pipefail
program=$1
title=$(basename "$program")
title=${title%.*}

source "$(dirname "$0")/../harness/common.sh"

start_program "$program"

box=$(visible_window "$title")
echo "box $title: $(xdotool getwindowgeometry "$box" | tr '\n' ' ')"
if xdotool search --name '^Form1$' >/dev/null 2>&1; then fail "the window Form1 exists"; fi

xdotool windowactivate --sync "$box" key --clearmodifiers Return
expect_clean_exit "$app"
echo "box dismissed: exit code 0"
