#!/usr/bin/env bash
# Runs a command on a private Wayland desktop: a headless Weston with the module that
# lets tests list and close its windows (weston-control.so), a session bus with the
# accessibility bus that at-spi starts on it, all in a runtime folder of their own.
# Tears everything down afterwards, whatever happens; the command gets a deadline of
# its own, under CTest's, so that even a hung command ends here and is cleaned up.
# Usage: with-wayland.sh <weston-control.so> command [args...]
#   The command finds the compositor at WAYLAND_DISPLAY, the module's FIFO at
#   MMTIMER_WESTON_CONTROL and the session bus at DBUS_SESSION_BUS_ADDRESS.
set -euo pipefail
module=$1
shift

source "$(dirname "$0")/common.sh"

# Each of weston and the session bus leads a process group of its own, which holds
# what it starts: weston's shell and keyboard clients, and the services that the bus
# starts on demand (at-spi's launcher, the accessibility bus, its registry), which
# leave the bus's process tree but not its group.
group_ended() { ! ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/' | grep -q .; }
end_group() {
    [ -n "$1" ] || return 0
    kill -TERM -- "-$1" 2>/dev/null || return 0
    wait_for 10 group_ended "$1" || kill -KILL -- "-$1" 2>/dev/null || true
}
cleanup() {
    end_group "${command_pid:-}"
    end_group "${weston_pid:-}"
    end_group "${bus_pid:-}"
    wait 2>/dev/null || true
    [ -n "${runtime:-}" ] && rm -rf "$runtime"
}
trap cleanup EXIT

# Wayland wants the runtime folder private to its user.
runtime=$(mktemp -d)
chmod 0700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM  # no X server to fall back on
# Settings in memory: at-spi's launcher keeps the accessibility switch there, not in
# the user's own settings.
export GSETTINGS_BACKEND=memory

# setsid makes each a group leader (run from a script, the background job is none,
# so setsid runs it in place and $! is the daemon itself).
export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
setsid dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$runtime/bus.log" 2>&1 &
bus_pid=$!
bus() { gdbus call --timeout 10 --session "$@"; }
wait_for 30 bus --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetId || { cat "$runtime/bus.log" >&2; fail "the session bus did not start"; }
# Switched on before the program starts, as a screen reader leaves it: Qt then offers
# its widgets on the accessibility bus from the start.
bus --dest org.a11y.Bus --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Set \
    org.a11y.Status IsEnabled '<true>' >/dev/null || fail "no accessibility bus"

export MMTIMER_WESTON_CONTROL=$runtime/control
mkfifo "$MMTIMER_WESTON_CONTROL"
# Pixman renders, so that the screenshooter (allowed with --debug) has a picture.
setsid weston --backend=headless-backend.so --use-pixman --width=1024 --height=640 \
    --socket=wayland-mmtimer --idle-time=0 --no-config --debug --modules="$module" \
    --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
export WAYLAND_DISPLAY=wayland-mmtimer
# Up once the module answers from weston's event loop. What is written to the FIFO
# before weston holds it open is lost as the writer closes it, so this asks again.
answers() { echo "list $runtime/up" 1<>"$MMTIMER_WESTON_CONTROL"; sleep 0.1; test -e "$runtime/up"; }
wait_for 30 answers || { cat "$runtime/weston.log" >&2; fail "weston did not start"; }

# timeout leads a process group too, that of the command and all it starts, which the
# cleanup ends should this script be stopped first.
timeout --kill-after=5 100 "$@" &
command_pid=$!
wait "$command_pid"
