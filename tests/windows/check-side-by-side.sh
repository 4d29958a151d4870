#!/usr/bin/env bash
# The 64- and the 32-bit installer on one 64-bit Windows (a Wine prefix of this test's
# own), in both orders: the two programs stand apart, each with its own folder, its own
# entry under Apps ("mmtimer" and "mmtimer (32-bit)") and its own Start-menu shortcut,
# and removing either, quietly as its entry says, leaves the other whole.
# Usage: check-side-by-side.sh <version> <64-bit build dir> <32-bit build dir> <run_command_line.exe>
set -euo pipefail
version=$1 build64=$2 build32=$(cd "$3" && pwd) run_command_line=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness/common.sh"
source "$here/prefix-processes.sh"
[ -f "$build64/CPackConfig.cmake" ] ||
    fail "no 64-bit build in $build64: this test needs the windows preset's build too (cmake --preset windows)"
build64=$(cd "$build64" && pwd)

fresh_wine_scratch "$build32/side-by-side-check"
export WINEPREFIX=$scratch/wine
win64() { "$here/../harness/wine.py" "$scratch" /usr/lib/wine/wine64 "$@"; }
win32() { "$here/../harness/wine.py" "$scratch" /usr/lib/wine/wine "$@"; }

for bits in 64 32; do
    config=$build64/CPackConfig.cmake
    [ $bits = 32 ] && config=$build32/CPackConfig.cmake
    "${CPACK:-cpack}" -G NSIS --config "$config" -B "$scratch/installers$bits" >/dev/null
done
installer64=$scratch/installers64/mmtimer-$version-win64-setup.exe
installer32=$scratch/installers32/mmtimer-$version-win32-setup.exe

entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\mmtimer'
value() { win32 reg query "$entry" "/reg:$1" 2>/dev/null | sed -n "s/^    $2    REG_[A-Z_]*    //p"; }
unix() { local path=${1#C:\\}; echo "$WINEPREFIX/drive_c/${path//\\//}"; }
contents() { (cd "$(unix "$1")" 2>/dev/null && ls | tr '\n' ' '); }
folder64="$(win64 cmd /c echo %ProgramFiles%)\mmtimer"
folder32="$(win32 cmd /c echo %ProgramFiles%)\mmtimer"
menu="$(win64 cmd /c echo %ProgramData%)\Microsoft\Windows\Start Menu\Programs\mmtimer"
name64=mmtimer name32='mmtimer (32-bit)'

install() { # install <bits>
    local installer=$installer64 run=win64
    [ "$1" = 32 ] && installer=$installer32 run=win32
    $run "$installer" /S || fail "the $1-bit installer failed"
}
uninstall() { # uninstall <bits>, as its entry says, quietly
    local command
    command=$(value "$1" QuietUninstallString)
    [ -n "$command" ] || fail "no $1-bit entry to uninstall"
    win32 "$run_command_line" "$command" || fail "the $1-bit uninstaller failed"
    wait_for 120 uninstaller_copy_ended || fail "the $1-bit uninstaller does not end"
}
# The program of <bits> installed whole, or gone: expect <bits> installed|gone
expect() {
    local bits=$1 state=$2 folder name
    folder=$folder64 name=$name64
    [ "$bits" = 32 ] && folder=$folder32 name=$name32
    if [ "$state" = installed ]; then
        [ "$(contents "$folder")" = "LICENSE.txt README.txt Uninstall.exe mmtimer.exe " ] ||
            fail "the $bits-bit folder $folder holds: $(contents "$folder")"
        [ "$(value "$bits" DisplayName)" = "$name" ] || fail "the $bits-bit entry is named \"$(value "$bits" DisplayName)\""
        [ "$(value "$bits" InstallLocation)" = "$folder" ] || fail "the $bits-bit entry is for $(value "$bits" InstallLocation)"
        [ -f "$(unix "$menu")/$name.lnk" ] || fail "no shortcut $name.lnk in $menu: $(contents "$menu")"
    else
        [ ! -e "$(unix "$folder")" ] || fail "the $bits-bit folder is left: $(contents "$folder")"
        [ -z "$(value "$bits" DisplayName)" ] || fail "the $bits-bit entry is left"
        [ ! -e "$(unix "$menu")/$name.lnk" ] || fail "the $bits-bit shortcut is left"
    fi
}
state() {
    echo "  64-bit: $(value 64 DisplayName) $(value 64 DisplayVersion) in $(value 64 InstallLocation)"
    echo "  32-bit: $(value 32 DisplayName) $(value 32 DisplayVersion) in $(value 32 InstallLocation)"
    echo "  $menu: $(contents "$menu")"
}

for order in "64 32" "32 64"; do
    set -- $order
    echo "== the $1-bit installer, then the $2-bit one"
    install "$1"
    install "$2"
    expect 64 installed
    expect 32 installed
    state
    echo "== the $2-bit program removed: the $1-bit one stays whole"
    uninstall "$2"
    expect "$2" gone
    expect "$1" installed
    state
    uninstall "$1"
    expect "$1" gone
    [ ! -e "$(unix "$menu")" ] || fail "$menu is left: $(contents "$menu")"
done
echo "the two programs stand apart, in either order"
