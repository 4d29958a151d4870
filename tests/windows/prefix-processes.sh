# Sourced by the Windows checks that look from outside at what runs in a Wine prefix.
# The runner never looks for what it started (tests/harness/wine.py owns it); these
# checks see for themselves what is there, whoever started it.

# What runs in the prefix of WINEPREFIX or in one of its variants: Wine's programs and
# servers, and the desktop's X server and window manager, all started with WINEPREFIX
# set to one of them; one "pid command line" a line. Nothing of another build's
# prefixes, nor the scripts around them.
prefix_processes() {
    local dir program environment
    for dir in /proc/[0-9]*; do
        program=$(readlink "$dir/exe" 2>/dev/null) || continue
        case $program in
        /usr/lib/wine/* | */Xvfb | */openbox) ;;
        *) continue ;;
        esac
        environment=$'\n'$(tr '\0' '\n' <"$dir/environ" 2>/dev/null)$'\n'
        case $environment in
        *$'\n'"WINEPREFIX=$WINEPREFIX"$'\n'* | *$'\n'"WINEPREFIX=$WINEPREFIX-variants/"*) ;;
        *) continue ;;
        esac
        echo "${dir#/proc/} $(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)"
    done
}

# No copy of an NSIS uninstaller runs in the prefix: the one that a started uninstaller
# leaves in the temporary folder (~nsu), which does the removing, has ended.
uninstaller_copy_ended() { ! prefix_processes | grep -q '\\~nsu'; }
