#!/usr/bin/env bash
# What the built mmtimer.exe carries beside its code, read off the file as Explorer and
# the loader read it: its resources and nothing else, the icon group MAINICON with
# every size from 16 to 256 px, the version information from the project's version and
# description and the licence's copyright line, and the manifest.
# Usage: check-resources.sh <mmtimer.exe> <version> <description> <wrestool> <icotool> <objdump>
set -euo pipefail
exe=$1 version=$2 description=$3 wrestool=$4 icotool=$5 objdump=$6
source "$(dirname "$0")/../harness/common.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "resources, as objdump -p lists them:"
"$objdump" -p "$exe" | sed -n '/^The .rsrc Resource Directory section/,/^$/p'
# Each resource as type and name (an icon group's images by number).
"$wrestool" --list "$exe" | tee "$scratch/list"
kinds=$(sed -n "s/^--type=\([0-9]*\) --name=\('\{0,1\}[A-Za-z0-9]*'\{0,1\}\) .*/\1:\2/p" "$scratch/list" |
    sed "s/^3:[0-9]*$/3:image/; s/'//g" | sort -u -t: -k1,1n -k2 | tr '\n' ' ')
[ "$kinds" = "3:image 10:TFORM1 14:MAINICON 16:1 24:1 " ] ||
    fail "resources by type and name: $kinds (want icon images, the form, the icon group, the version, the manifest)"

# The icon: wrestool puts the group and its images together again as an .ico.
"$wrestool" --extract --type=group_icon --name=MAINICON "$exe" >"$scratch/icon.ico"
sizes=$("$icotool" --list "$scratch/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' |
    sort -n | tr '\n' ' ')
echo "icon sizes: $sizes"
[ "$sizes" = "16x16 20x20 24x24 32x32 40x40 48x48 64x64 256x256 " ] || fail "the icon holds $sizes"
! "$icotool" --list "$scratch/icon.ico" | grep -v -- "--bit-depth=32" || fail "an icon image of fewer than 32 bits"

# The version: the fixed part's numbers, then each string after its name.
"$wrestool" --extract --raw --type=version "$exe" >"$scratch/version"
at=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$scratch/version" | head -n 1 | cut -d: -f1)
[ -n "$at" ] || fail "the version holds no fixed file information"
read -r -a words <<<"$(od -A n -t u2 -j $((at + 8)) -N 16 "$scratch/version")"
numbers="${words[1]}.${words[0]}.${words[3]}.${words[2]} ${words[5]}.${words[4]}.${words[7]}.${words[6]}"
echo "file and product version: $numbers"
[ "$numbers" = "$version.0 $version.0" ] || fail "file and product version $numbers, not $version.0"
strings -e l "$scratch/version" >"$scratch/strings"
copyright=$(grep -m 1 '^Copyright ' "$(dirname "$0")/../../LICENSE")
while IFS='|' read -r name value; do
    got=$(grep -A 1 -x -F "$name" "$scratch/strings" | sed -n 2p)
    echo "$name: $got"
    [ "$got" = "$value" ] || fail "$name is \"$got\", not \"$value\""
done <<EOT
ProductName|mmtimer
FileDescription|$description
FileVersion|$version
ProductVersion|$version
LegalCopyright|$copyright
OriginalFilename|mmtimer.exe
EOT

# The manifest: Common Controls 6, the dpi of each monitor with the older forms after
# it, each under the schema Windows reads it from, and every system from 7 to 11.
"$wrestool" --extract --raw --type=24 --name=1 "$exe" >"$scratch/manifest"
echo "manifest:"
cat "$scratch/manifest"
tr -d '\n' <"$scratch/manifest" | tr -s ' ' >"$scratch/manifest.line"
expect_in_manifest() { grep -q -F "$1" "$scratch/manifest.line" || fail "the manifest has no $2"; }
expect_in_manifest '<assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    "dependency on Common Controls 6"
expect_in_manifest 'publicKeyToken="6595b64144ccf1df"' "key of Common Controls"
expect_in_manifest '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2,PerMonitor</dpiAwareness>' \
    "per-monitor awareness"
expect_in_manifest '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    "awareness for Windows 8.1 and 7"
while read -r system id; do
    expect_in_manifest "<supportedOS Id=\"{$id}\"/>" "supportedOS for Windows $system"
done <<EOT
10/11 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a
8.1 1f676c76-80e1-4239-95bb-83d0f6d0da78
8 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38
7 35138b9a-5d96-4fbd-8e2d-a2440225f93a
EOT
expect_in_manifest '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' "execution level"
echo "every check passed"
