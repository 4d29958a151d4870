#!/usr/bin/env bash
# The Windows ZIP, unpacked as a user would: one folder with mmtimer.exe, its README
# and the project's licence and nothing else, a program that needs no DLL but the
# system's, and that program, driven on the Wine desktop of the build, ending with exit
# code 0.
# Usage: check-zip.sh <version> <build dir> <objdump> <wine runner> <wine loader> <drive_program.exe>
set -euo pipefail
version=$1 build=$2 objdump=$3 wine=$4 loader=$5 driver=$6
source "$(dirname "$0")/../harness/common.sh"

scratch=$(mktemp -d "$build/zip-check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"${CPACK:-cpack}" -G ZIP --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null
archive=$(echo "$scratch"/out/*.zip)
[ -f "$archive" ] || fail "no archive: $archive"
echo "archive $(basename "$archive"), $(stat -c %s "$archive") bytes"
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$archive")

folder=$(basename "$archive" .zip)
[ "$(cd "$scratch/unpacked" && find . -type f | sort)" = "./$folder/LICENSE.txt
./$folder/README.txt
./$folder/mmtimer.exe" ] || fail "the archive holds: $(cd "$scratch/unpacked" && find . | sort | tr '\n' ' ')"
grep -q "^mmtimer $version for Windows" "$scratch/unpacked/$folder/README.txt" || fail "the README names no version $version"
# The licence as LICENSE has it, with Windows' line ends.
licence=$scratch/unpacked/$folder/LICENSE.txt
[ "$(grep -c $'\r$' "$licence")" -eq "$(wc -l <"$licence")" ] || fail "LICENSE.txt has lines that do not end in CR LF"
tr -d '\r' <"$licence" | cmp -s - "$(dirname "$0")/../../LICENSE" || fail "LICENSE.txt is not the project's LICENSE"

# Only DLLs that every Windows has.
dlls=$("$objdump" -p "$scratch/unpacked/$folder/mmtimer.exe" | sed -n 's/^\tDLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
for dll in $dlls; do
    case $dll in
    KERNEL32.DLL | USER32.DLL | GDI32.DLL | COMCTL32.DLL | ADVAPI32.DLL | WINMM.DLL | MSVCRT.DLL) ;;
    *) fail "mmtimer.exe needs $dll" ;;
    esac
done
echo "imports: $dlls"

# Hardened: relocatable anywhere (ASLR, with high entropy for 64 bits), its data not
# executable (DEP), and its stack guarded (GCC's protector, whose report it carries).
program=$scratch/unpacked/$folder/mmtimer.exe
characteristics=$("$objdump" -p "$program" | sed -n '/^DllCharacteristics/,/^[A-Z]/p')
wanted="DYNAMIC_BASE NX_COMPAT"
[ "$("$objdump" -f "$program" | sed -n 's/.*file format //p')" = pei-x86-64 ] && wanted="HIGH_ENTROPY_VA $wanted"
for flag in $wanted; do
    grep -qw "$flag" <<<"$characteristics" || fail "mmtimer.exe lacks $flag"
done
grep -q 'stack smashing detected' "$program" || fail "mmtimer.exe has no stack protector"
echo "hardened: $wanted, stack protector"

"$wine" "$build" "$loader" "$driver" "$scratch/unpacked/$folder/mmtimer.exe" running
