#!/usr/bin/env bash
# No DLL planted beside the program is loaded. A copy of mmtimer.exe sits in a folder
# with a stranger's DLL under the name of each DLL that it loads and that is no
# KnownDLL: winmm and comctl32, and uxtheme, which the themed controls load later. It
# runs with Windows' order for such DLLs, the native file first (Wine's own would
# otherwise win), shows its window, counts and ends with exit code 0, and none of the
# planted DLLs has left its file. The program's static imports are KnownDLLs alone,
# which Windows never looks for beside a program.
# Usage: check-planted-dll.sh <build dir> <wine loader> <mmtimer.exe> <planted.dll> <drive_program.exe> <objdump>
set -euo pipefail
build=$(cd "$1" && pwd) loader=$2 program=$3 planted=$4 driver=$5 objdump=$6
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness/common.sh"
win() { "$here/../harness/wine.py" "$build" "$loader" "$@"; }

# KnownDLLs on every Windows from 7 to 11.
imports=$("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
echo "static imports: $imports"
for dll in $imports; do
    case $dll in
    ADVAPI32.DLL | COMDLG32.DLL | GDI32.DLL | IMM32.DLL | KERNEL32.DLL | MSVCRT.DLL | OLE32.DLL | OLEAUT32.DLL | \
        SHELL32.DLL | SHLWAPI.DLL | USER32.DLL | WS2_32.DLL) ;;
    *) fail "mmtimer.exe imports $dll at start, which is no KnownDLL: Windows looks for it beside the program first" ;;
    esac
done

planted_names=(WINMM COMCTL32 uxtheme)
# Windows' order for these DLLs, for programs named mmtimer.exe in this prefix: the
# file found by the search first, Wine's own only where there is none.
overrides='HKCU\Software\Wine\AppDefaults\mmtimer.exe\DllOverrides'
scratch=$(mktemp -d "$build/planted-dll.XXXXXX")
end() {
    win reg delete "$overrides" /f >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap end EXIT

# The planted DLL, loaded, leaves its file: else its absence below would prove nothing.
cp "$planted" "$scratch/probe.dll"
win rundll32 "$(windows_path "$scratch/probe.dll"),Probe" || fail "rundll32 does not load the planted DLL"
[ -e "$scratch/probe.dll.loaded" ] || fail "the planted DLL, loaded, leaves no file"

mkdir "$scratch/Downloads"
cp "$program" "$scratch/Downloads/mmtimer.exe"
for name in "${planted_names[@]}"; do
    cp "$planted" "$scratch/Downloads/$name.dll"
    win reg add "$overrides" /v "$name" /t REG_SZ /d native,builtin /f >/dev/null || fail "cannot set the order for $name"
done
echo "planted beside the program: $(cd "$scratch/Downloads" && ls | tr '\n' ' ')"
# Started there, so that the folder is the working directory too.
status=0
(cd "$scratch/Downloads" && win "$driver" "$scratch/Downloads/mmtimer.exe" running) || status=$?

loaded=$(find "$scratch/Downloads" -name '*.loaded' -printf '%f\n' | sed 's/\.loaded$//' | sort | tr '\n' ' ')
[ -z "$loaded" ] || fail "the program loaded the planted $loaded"
[ "$status" -eq 0 ] || fail "the program failed"
echo "none of the planted DLLs was loaded"
