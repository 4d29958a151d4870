#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root as dpkg would lay it out: its name,
# its files and nothing else, the desktop entry, the metadata and the manual page, its
# copyright and changelog, its dependencies, what lintian says of it where lintian is
# installed, and the program it installs, run on a desktop and closed by the window
# manager with exit code 0; a packaging run that fails leaves no earlier package behind.
# Usage: check-deb.sh <version> <build dir>|<package.deb>
#   Given a build folder, makes the package from it with cpack ($CPACK, or cpack).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version=$1
source "$here/../harness/common.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -d "$2" ]; then
    "${CPACK:-cpack}" -G DEB --config "$2/CPackConfig.cmake" -B "$scratch/out" >/dev/null
    package=$(echo "$scratch"/out/*.deb)
    # A run that fails, here for want of dpkg-shlibdeps, leaves no package of an earlier
    # run, nor its checksum, standing as its own.
    mkdir "$scratch/failing" && printf '#!/bin/sh\nexit 1\n' >"$scratch/failing/dpkg-shlibdeps"
    chmod +x "$scratch/failing/dpkg-shlibdeps"
    cp -p "$package" "$scratch/made.deb"
    PATH=$scratch/failing:$PATH "${CPACK:-cpack}" -G DEB --config "$2/CPackConfig.cmake" -B "$scratch/out" \
        >/dev/null 2>&1 && fail "packaging succeeded with a dpkg-shlibdeps that fails"
    [ ! -e "$package" ] || fail "a failed run left the earlier $(basename "$package")"
    ! grep -qs "$(basename "$package")" "$scratch/out/SHA256SUMS" ||
        fail "a failed run left the earlier package's line in SHA256SUMS"
    mv "$scratch/made.deb" "$package"
else
    package=$(realpath "$2")
fi

field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
name=mmtimer_${version}_$(field Architecture).deb
[ "$(basename "$package")" = "$name" ] || fail "the package is $(basename "$package"), not $name"

root=$scratch/root
dpkg-deb -x "$package" "$root"
cd "$root"

# The metadata file is named after the id inside it, as software centres expect.
metainfo=$(echo usr/share/metainfo/*.metainfo.xml)
[ -f "$metainfo" ] || fail "no single metadata file in usr/share/metainfo: $metainfo"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$metainfo" = "usr/share/metainfo/$id.metainfo.xml" ] || fail "$metainfo holds the id $id"

expected="usr/bin/mmtimer
usr/share/applications/mmtimer.desktop
usr/share/doc/mmtimer/changelog.gz
usr/share/doc/mmtimer/copyright
usr/share/icons/hicolor/scalable/apps/mmtimer.svg
usr/share/man/man1/mmtimer.1.gz
$metainfo"
files=$(find . -type f -printf '%P\n' | sort)
[ "$files" = "$(sort <<<"$expected")" ] || fail "the package holds:"$'\n'"$files"

program=usr/bin/mmtimer
[ -x "$program" ] || fail "$program is not executable"
if readelf -S "$program" | grep -q '\.debug_info'; then fail "$program is not stripped"; fi

entry=usr/share/applications/mmtimer.desktop
desktop-file-validate "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "usr/bin/$exec_line" = "$program" ] || fail "the menu runs '$exec_line', not the program in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon named $icon"

appstreamcli validate --no-net "$metainfo"
grep -q '<launchable type="desktop-id">mmtimer.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch mmtimer.desktop"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata does not say the program is under MIT"

manual=usr/share/man/man1/mmtimer.1.gz
gzip -t "$manual"
zcat "$manual" | head -n 1 | grep -q '^\.TH MMTIMER 1 ' || fail "$manual is no page of section 1"

# The copyright in Debian's machine-readable form, with the notice and the terms of
# the project's LICENSE.
copyright=usr/share/doc/mmtimer/copyright
licence=$here/../../LICENSE
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$copyright is not in the machine-readable format"
notice=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qx "Copyright: $notice" "$copyright" || fail "$copyright lacks the notice of LICENSE: $notice"
terms=$(sed -n '/^License: Expat$/,$ { /^License:/d; s/^ //; s/^\.$//; p; }' "$copyright")
[ "$terms" = "$(sed '1,/^Copyright (c)/d' "$licence" | sed '1{/^$/d}')" ] ||
    fail "the terms in $copyright are not those of LICENSE:"$'\n'"$terms"
# The changelog's latest entry is this version's.
changelog=usr/share/doc/mmtimer/changelog.gz
gzip -t "$changelog"
latest=$(zcat "$changelog" | head -n 1)
[[ "$latest" == "mmtimer ($version) "* ]] || fail "the changelog's latest entry is not $version: $latest"
# The manual page is dated as that entry.
released=$(zcat "$changelog" | sed -n 's/^ -- .*>  \(.*\)$/\1/p' | head -n 1)
dated=$(zcat "$manual" | sed -n '1s/^\.TH MMTIMER 1 "\([^"]*\)".*/\1/p')
[ "$dated" = "$(date -u -d "$released" +%F)" ] || fail "$manual is dated '$dated', the release $released"

depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
# What the program loads by name, which dpkg-shlibdeps cannot see: Qt's platform
# plugins for Wayland and X11, and the fonts.
for loaded in qt6-wayland qt6-qpa-plugins fonts-dejavu-core fonts-wine; do
    grep -qx "$loaded" <<<"$depends" || fail "Depends lacks $loaded: $(field Depends)"
done

# Each library the program needs, where the loader finds it, and the package that holds
# it. One query for all, as each reads the whole dpkg database; with /usr merged, dpkg
# may know a file by its other path, so both are asked for.
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
declare -A found
while read -r library _ path _; do found[$library]=$path; done < <(ldd "$program")
candidates=()
for library in $needed; do
    path=${found[$library]:-}
    [ -n "$path" ] || fail "the loader does not find $library"
    candidates+=("$path" "/usr$path" "${path#/usr}")
done
owners=$(dpkg-query -S "${candidates[@]}" 2>/dev/null || true)
for library in $needed; do
    holder=$(awk -F': ' -v lib="$library" '{ n = split($2, part, "/") }
        part[n] == lib { sub(/:.*/, "", $1); print $1; exit }' <<<"$owners")
    [ -n "$holder" ] || fail "no package holds $library (${found[$library]})"
    grep -qx "$holder" <<<"$depends" || fail "Depends lacks $holder for $library: $(field Depends)"
done
echo "$name: $(wc -l <<<"$files") files, metadata $id, Depends: $(field Depends)"

# Hardened as Debian builds its own: a position-independent program, bound at start
# with its relocations read-only afterwards (full RELRO), its stack guarded; lintian
# below looks at the same and at the fortified calls.
dynamic=$(readelf -d "$program")
grep -q '(FLAGS_1).*\bPIE\b' <<<"$dynamic" || fail "$program is not position-independent"
grep -q '(FLAGS_1).*\bNOW\b' <<<"$dynamic" || fail "$program is not bound at start (-z now)"
grep -q GNU_RELRO <<<"$(readelf -l "$program")" || fail "$program has no read-only relocations (RELRO)"
grep -q ' __stack_chk_fail@' <<<"$(readelf --dyn-syms -W "$program")" || fail "$program has no stack protector"

# Debian's own checker: no error, no warning, and no hardening tag of any kind (some
# are only information); what it only mentions is shown.
if command -v lintian >/dev/null; then
    lintian --display-info --fail-on error,warning "$package" >"$scratch/lintian" ||
        fail "lintian finds errors or warnings: $(cat "$scratch/lintian")"
    cat "$scratch/lintian"
    ! grep -q ' hardening-' "$scratch/lintian" || fail "lintian finds the package not hardened"
    echo "lintian: no error, no warning, no hardening tag"
fi

"$here/../harness/desktop.py" x11 "$here/window-e2e.sh" "$root/$program" running
