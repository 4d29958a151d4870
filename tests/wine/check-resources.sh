#!/usr/bin/env bash
# What the built mmtimer.exe carries beside its code, read off the file as Explorer and
# the loader read it: the icon group MAINICON with every size from 16 to 256 px.
# Usage: check-resources.sh <mmtimer.exe> <wrestool> <icotool>
set -euo pipefail
exe=$1 wrestool=$2 icotool=$3
source "$(dirname "$0")/../program/common.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "resources:"
"$wrestool" --list "$exe" | tee "$scratch/list"

# The icon: wrestool puts the group and its images together again as an .ico.
"$wrestool" --extract --type=group_icon --name=MAINICON "$exe" >"$scratch/icon.ico" ||
    fail "no icon group MAINICON"
sizes=$("$icotool" --list "$scratch/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
    sort -n | tr '\n' ' ')
echo "icon sizes: $sizes"
[ "$sizes" = "16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 " ] || fail "the icon holds $sizes"
"$icotool" --list "$scratch/icon.ico" | grep -v -- '--bit-depth=32' && fail "an icon image of fewer than 32 bits"
echo "every check passed"
