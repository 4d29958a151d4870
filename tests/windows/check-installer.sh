#!/usr/bin/env bash
# The Windows installer, used as a user or an administrator's tool uses it, in a fresh
# Wine prefix of this test's own with its own desktop:
#   - an older version installed silently (/S) into the default folder: the program's
#     Program Files folder, the 64-bit one for the 64-bit program;
#   - this version over it into another folder (/D=), and again back into the default
#     one: each time the earlier install is gone, folder, shortcut and entry;
#   - the program, its README, licence and uninstaller in the folder, and the entry
#     that Windows lists under Apps, with every value it shows;
#   - the Start-menu shortcut with the program's icon, and the program it starts,
#     counting and ending with exit code 0 when closed;
#   - this version over itself where it is;
#   - the entry's quiet uninstall: nothing of the program in the prefix, its files or
#     its registry, once Windows has started again and deleted the uninstaller's copy.
#   - over the running program: silently it closes it and installs (also while it
#     shows a box), interactively it asks first; over a file that stays in use it changes nothing and says so, with
#     Retry and Cancel, or silently with a non-zero exit code;
#   - the quiet uninstall of the running program: everything but the program's file
#     goes at once, the file and its folder when Windows next starts;
# Usage: check-installer.sh <version> <win64|win32> <build dir> <wine loader> <drive_program.exe>
#                           <read_shortcut.exe> <run_command_line.exe> <answer_setup.exe> <program icon.ico>
#                           <wrestool> <icotool>
set -euo pipefail
version=$1 system=$2 build=$(cd "$3" && pwd) loader=$4 driver=$5 shortcut_reader=$6 run_command_line=$7
answer_setup=$8 icon=$9 wrestool=${10} icotool=${11}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness/common.sh"
source "$here/prefix-processes.sh"
case $system in
win64) bits=64 name=mmtimer ;;
win32) bits=32 name='mmtimer (32-bit)' ;;
*) fail "no such system: $system" ;;
esac

[ -x "$loader" ] || fail "no Wine loader $loader"
fresh_wine_scratch "$build/installer-check"
export WINEPREFIX=$scratch/wine
win() { "$here/../harness/wine.py" "$scratch" "$loader" "$@"; }
# A command line as a user types it or a tool reads it from the registry, unquoted
# where it holds no quotes.
win_command() { win "$run_command_line" "$*"; }

# The installers: this version's, and one that calls itself older.
"${CPACK:-cpack}" -G NSIS --config "$build/CPackConfig.cmake" -B "$scratch/new" >/dev/null
installer=$scratch/new/mmtimer-$version-$system-setup.exe
[ -f "$installer" ] || fail "no installer $(basename "$installer"): $(ls "$scratch/new")"
echo "installer $(basename "$installer"), $(stat -c %s "$installer") bytes"
"${CPACK:-cpack}" -G NSIS --config "$build/CPackConfig.cmake" -B "$scratch/old" \
    -D CPACK_PACKAGE_VERSION=0.0.1 -D CPACK_PACKAGE_FILE_NAME=mmtimer-0.0.1-$system >/dev/null
older=$scratch/old/mmtimer-0.0.1-$system-setup.exe
# The program that this version's installer packed.
packed=$scratch/new/_CPack_Packages/$system/NSIS/mmtimer-$version-$system-setup/mmtimer.exe

# The installer shows the program's icon, every image of it.
mkdir "$scratch/icon" "$scratch/installer-icon"
"$wrestool" --extract --type=group_icon "$installer" >"$scratch/installer-icon/icon.ico" || fail "the installer has no icon"
cp "$icon" "$scratch/icon/icon.ico"
for ico in "$scratch"/icon/icon.ico "$scratch"/installer-icon/icon.ico; do
    "$icotool" --extract --output="$(dirname "$ico")" "$ico"
    rm "$ico"
done
diff -r "$scratch/icon" "$scratch/installer-icon" >/dev/null || fail "the installer's icon is not the program's: $(ls "$scratch/installer-icon")"
echo "installer icon: the program's, $(ls "$scratch/icon" | sed 's/^icon_[0-9]*_\([0-9]*x[0-9]*\)x.*/\1/' | tr '\n' ' ')"

# Where Windows puts a program of this kind, as such a program sees it.
folder="$(win cmd /c echo %ProgramFiles%)\mmtimer"
menu="$(win cmd /c echo %ProgramData%)\Microsoft\Windows\Start Menu\Programs\mmtimer"
elsewhere='C:\mmtimer-elsewhere'
# An installer of the build, started as from a console: run_installer <setup.exe> <option...>
run_installer() {
    local program=$1
    shift
    win_command "\"$(windows_path "$program")\"" "$@"
}

entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\mmtimer'
query() { win reg query "$1" "/reg:$bits"; }
read_entry() { query "$entry" >"$scratch/entry" || fail "no entry $entry: $(cat "$scratch/entry")"; }
value() { sed -n "s/^    $1    REG_[A-Z_]*    //p" "$scratch/entry"; }
expect() { [ "$(value "$1")" = "$2" ] || fail "$1 is \"$(value "$1")\", not \"$2\""; }
# The program, its README, licence and uninstaller in the folder, its shortcut in the
# Start menu, and the entry for this version there.
expect_installed() {
    local where=$1 installed_version=$2
    [ "$(contents "$where")" = "LICENSE.txt README.txt Uninstall.exe mmtimer.exe " ] ||
        fail "$where holds: $(contents "$where")"
    [ "$(contents "$menu")" = "$name.lnk " ] || fail "$menu holds: $(contents "$menu")"
    read_entry
    expect DisplayVersion "$installed_version"
    expect InstallLocation "$where"
}

# Everything of the prefix, as a started Windows leaves it.
listing() { (cd "$WINEPREFIX/drive_c" && find . | sort); }
listing >"$scratch/before"
query "$entry" >/dev/null && fail "a fresh prefix has the entry"

echo "== an older version, into the default folder"
run_installer "$older" /S || fail "the older installer failed"
expect_installed "$folder" 0.0.1

echo "== this version over it, into another folder (/D=)"
run_installer "$installer" /S "/D=$elsewhere" || fail "the installer failed"
expect_installed "$elsewhere" "$version"
[ ! -e "$(unix_path "$folder")" ] || fail "the older version is left in $folder: $(contents "$folder")"

echo "== this version over itself, back into the default folder"
run_installer "$installer" /S "/D=$folder" || fail "the installer failed"
expect_installed "$folder" "$version"
[ ! -e "$(unix_path "$elsewhere")" ] || fail "the earlier install is left in $elsewhere: $(contents "$elsewhere")"
echo "$folder:"
(cd "$(unix_path "$folder")" && ls -l --time-style=+ | sed 1d)
cmp -s "$(unix_path "$folder")/mmtimer.exe" "$packed" || fail "the installed mmtimer.exe is not the one packed"

echo "$entry:"
cat "$scratch/entry"
expect DisplayName "$name"
expect Publisher "mmtimer maintainers"
expect DisplayIcon "$folder\mmtimer.exe"
expect UninstallString "\"$folder\Uninstall.exe\""
expect QuietUninstallString "\"$folder\Uninstall.exe\" /S"
# In whole KB of all the files together.
size=$(($(cat "$(unix_path "$folder")"/* | wc -c) / 1024))
[ "$(($(value EstimatedSize)))" -eq "$size" ] || fail "EstimatedSize is $(($(value EstimatedSize))) KB, the files $size KB"

echo "$menu\\$name.lnk:"
win "$shortcut_reader" "$menu\\$name.lnk" >"$scratch/shortcut" || fail "$(cat "$scratch/shortcut")"
cat "$scratch/shortcut"
grep -qxF "target=$folder\mmtimer.exe" "$scratch/shortcut" || fail "the shortcut does not start the installed program"
grep -qxF "folder=$folder" "$scratch/shortcut" || fail "the shortcut does not start the program in its folder"
grep -qxF "icon=$folder\mmtimer.exe,0" "$scratch/shortcut" || fail "the shortcut does not show the program's icon"

echo "== the program that the shortcut starts"
win "$driver" "$(sed -n 's/^target=//p' "$scratch/shortcut")" running || fail "the installed program failed"

# The installed program, started as the Start menu starts it, in the background until
# something closes it, once its window shows; program_ended checks its exit code.
start_program() {
    (
        set +e
        win "$folder\mmtimer.exe" >"$scratch/program.log" 2>&1
        echo $? >"$scratch/program.status"
    ) &
    program=$!
    win "$answer_setup" --window-of "$folder\mmtimer.exe" || fail "the installed program shows no window"
}
program_ended() {
    wait "$program"
    [ "$(cat "$scratch/program.status")" = 0 ] || fail "the program ended with $(cat "$scratch/program.status")"
    echo "the program was closed, exit code 0"
}
# An installer worked through as a user does, answering its boxes: answer <setup.exe> <answer>...
answer() {
    local program=$1
    shift
    win "$answer_setup" "\"$(windows_path "$program")\"" "$@"
}
# Installed as it was: the version, and its program the one packed with it.
expect_whole() {
    expect_installed "$folder" "$1"
    cmp -s "$(unix_path "$folder")/mmtimer.exe" "$2" || fail "the installed mmtimer.exe is not the one of $1"
}

echo "== an older version over the running program, silently: it closes it and installs"
start_program
run_installer "$older" /S || fail "the installer failed over the running program"
program_ended
expect_installed "$folder" 0.0.1

echo "== this version over the running program, interactively: it asks, closes it and installs"
start_program
answer "$installer" ok >"$scratch/answers" || fail "the installer failed: $(cat "$scratch/answers")"
cat "$scratch/answers"
grep -q '^box: mmtimer.* is running\. Setup closes it' "$scratch/answers" || fail "the installer did not ask first"
program_ended
expect_whole "$version" "$packed"

echo "== this version over the running program while it shows a box, silently: it closes it and installs"
start_program
win "$answer_setup" --box-of "$folder\mmtimer.exe" || fail "the program shows no box"
run_installer "$installer" /S || fail "the installer failed over the program showing a box"
program_ended
expect_whole "$version" "$packed"

echo "== over a program file that stays in use: nothing changes"
# Held open by another program, which closing mmtimer does not end.
held() {
    rm -f "$scratch/release" "$scratch/release.held"
    (win "$answer_setup" --hold "$folder\mmtimer.exe" "$(windows_path "$scratch/release")" >"$scratch/hold.log" 2>&1) &
    holder=$!
    wait_for 60 test -e "$scratch/release.held" || fail "the holder does not hold: $(cat "$scratch/hold.log")"
}
released() { touch "$scratch/release"; wait "$holder" || fail "the holder failed: $(cat "$scratch/hold.log")"; }
held
set +e
answer "$older" ok retry cancel >"$scratch/answers"
status=$?
set -e
cat "$scratch/answers"
[ "$status" -eq 32 ] || fail "interactively cancelled, the installer exited with $status, not 32 (ERROR_SHARING_VIOLATION)"
grep -q '^box: Setup cannot replace the files' "$scratch/answers" || fail "the installer did not offer Retry and Cancel"
expect_whole "$version" "$packed"
echo "interactively: Retry, then Cancel; exit code $status; the installed version whole"
set +e
run_installer "$older" /S
status=$?
set -e
[ "$status" -eq 32 ] || fail "silently, the installer exited with $status over a file in use, not 32"
expect_whole "$version" "$packed"
echo "silently: exit code $status; the installed version whole"
released

echo "== this version over itself, where it is"
run_installer "$installer" /S || fail "the installer failed"
expect_installed "$folder" "$version"

echo "== the running program uninstalled as the entry says, quietly"
start_program
win_command "$(value QuietUninstallString)" || fail "the uninstaller failed"
wait_for 120 uninstaller_copy_ended || fail "the uninstaller does not end: $(prefix_processes | grep '~nsu')"
[ "$(contents "$folder")" = "mmtimer.exe " ] || fail "the uninstaller left in $folder: $(contents "$folder")"
[ ! -e "$(unix_path "$menu")" ] || fail "the uninstaller left $menu: $(contents "$menu")"
! query "$entry" >/dev/null || fail "the uninstaller left the entry"
win reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    >"$scratch/pending" 2>&1 || true
grep -qiF 'mmtimer.exe' "$scratch/pending" || fail "the program's file is not to go when Windows next starts: $(cat "$scratch/pending")"
echo "uninstalled but the running program's file, which goes when Windows next starts"
# Windows' next start: the program ends with the session, and its file and folder go.
"$here/../harness/wine.py" stop "$scratch"
wait "$program" || true
win cmd /c exit
[ ! -e "$(unix_path "$folder")" ] || fail "after Windows' next start, $folder holds: $(contents "$folder")"
echo "after Windows' next start: $folder is gone"
run_installer "$installer" /S || fail "the installer failed"
expect_installed "$folder" "$version"

echo "== uninstalled as the entry says, quietly"
# The uninstaller starts a copy of itself in the temporary folder, which removes the
# program, and ends at once.
win_command "$(value QuietUninstallString)" || fail "the uninstaller failed"
left() {
    [ -e "$(unix_path "$folder")" ] && echo "$folder: $(contents "$folder")"
    [ -e "$(unix_path "$menu")" ] && echo "$menu: $(contents "$menu")"
    query "$entry" >/dev/null && echo "$entry"
    true
}
nothing_left() { [ -z "$(left)" ]; }
wait_for 120 nothing_left || fail "left after uninstalling: $(left)"
# The copy's last step, after those: it has its folder deleted after itself.
wait_for 120 uninstaller_copy_ended || fail "the uninstaller does not end: $(prefix_processes | grep '~nsu')"

# Windows deletes the uninstaller's copy when it next starts: here the prefix's next
# session, once this one has ended. A session's end also writes the registry to its
# files.
"$here/../harness/wine.py" stop "$scratch"
win cmd /c exit
"$here/../harness/wine.py" stop "$scratch"
listing | diff "$scratch/before" - >"$scratch/difference" ||
    fail "the prefix differs after uninstalling: $(tr '\n' ' ' <"$scratch/difference")"
if grep -i -n -e mmtimer -e '\\~nsu' "$WINEPREFIX"/*.reg; then
    fail "the registry still names the program or the uninstaller's copy"
fi
echo "uninstalled: the prefix holds what it held before, and its registry names no mmtimer"
