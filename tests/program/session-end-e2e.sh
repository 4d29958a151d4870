#!/usr/bin/env bash
# The real program when its session ends: SIGTERM, SIGINT and SIGHUP each close the
# window as the user would, and the program ends with exit code 0, while it counts
# ("running") and while an error box shows ("box"). A signal that the program was
# started with ignored, as nohup starts it, stays ignored: the program goes on ("ignored"),
# and closes with 0 when the window manager closes it.
# Usage: desktop.py x11 session-end-e2e.sh <program> running|box|ignored
set -euo pipefail
program=$1
scenario=$2

source "$(dirname "$0")/../harness/common.sh"

for signal in TERM INT HUP; do
    # A shell starts what it runs in the background with SIGINT ignored; the program
    # starts as a session would start it.
    if [ "$scenario" = ignored ]; then
        start_program env --ignore-signal="$signal" "$program"
    else
        start_program env --default-signal=TERM,INT,HUP "$program"
    fi
    window=$(visible_window Form1)

    case $scenario in
    running | ignored)
        click_enable
        wait_for 20 counter_moves || fail "the counter does not rise after a click on Enable"
        ;;
    box)
        enable_with_delay_0
        visible_window "TMMTimer Error" >/dev/null
        ;;
    esac

    kill -s "$signal" "$app"
    if [ "$scenario" = ignored ]; then
        # Once the program has answered a click made after the signal, it has had the
        # signal too, had it come: "Disable" stops the counter.
        click_disable 2>/dev/null || fail "the window closed on SIG$signal"
        wait_for 20 counter_still || fail "the program does not answer after SIG$signal"
        kill -0 "$app" 2>/dev/null || fail "the program ended on SIG$signal, which it was started with ignored"
        xdotool search --onlyvisible --name '^Form1$' >/dev/null || fail "the window closed on SIG$signal"
        wmctrl -i -c "$window"
        expect_clean_exit "$app"
        echo "SIG$signal ignored as the program was started; closed by the window manager: exit code 0"
    else
        expect_clean_exit "$app"
        if xdotool search --onlyvisible --name '^(Form1|TMMTimer Error)$' >/dev/null; then
            fail "a window of the program stays after SIG$signal"
        fi
        echo "SIG$signal ($scenario): exit code 0"
    fi
done
