#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop expects to find.
# Usage: check-install.sh <build dir>
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null

test -x "$prefix/bin/mmtimer" || { echo "no program in bin/" >&2; exit 1; }
entry=$prefix/share/applications/mmtimer.desktop
test -f "$entry" || { echo "no desktop entry" >&2; exit 1; }
desktop-file-validate "$entry"
grep -qx 'Exec=mmtimer' "$entry"
test -f "$prefix/share/icons/hicolor/scalable/apps/mmtimer.svg" || { echo "no icon" >&2; exit 1; }
echo "installed: bin/mmtimer, its desktop entry and icon"
