#!/usr/bin/env python3
"""Runs a command of the desktop tests on a private desktop, and tears the desktop down
afterwards, whatever happens:

    tests/harness/desktop.py x11 <command> [args...]
    tests/harness/desktop.py x11-atspi <command> [args...]
    tests/harness/desktop.py wayland[:<scale>] <weston-control.so> <command> [args...]

x11: an X server (Xvfb) with a window manager (openbox); the command finds it at
DISPLAY. wayland: a headless Weston with the tests' module that lists and closes its
windows (weston-control.c), and a session bus with the accessibility bus that at-spi
starts on it, all in a runtime folder of their own; the command finds the compositor
at WAYLAND_DISPLAY, the module's FIFO at MMTIMER_WESTON_CONTROL and the session bus at
DBUS_SESSION_BUS_ADDRESS; wayland:2 has Weston scale its output by 2, as on a screen of
twice the density. x11-atspi: the X desktop with such a session bus beside it,
for a screen reader's tests on X11.

Each thing it starts, the command too, leads a process group of its own, which holds
what it starts in turn: weston's shell and keyboard clients, the services that the bus
starts on demand (at-spi's launcher, the accessibility bus, its registry), the program
under test. The runner is the subreaper of them all, so that what leaves its parent
becomes the runner's child and is reaped here, not left as a zombie that would keep
its group alive. The command has a deadline under CTest's timeout, so that even a hung
command ends here and is cleaned up.
"""

import ctypes
import os
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ of the modules beside it in the sources
import xserver  # noqa: E402
from compositor import tell_compositor  # noqa: E402
from processes import end_group, start_group  # noqa: E402
from waiting import fail, wait_for  # noqa: E402

DEADLINE = 100  # seconds; the desktop tests' CTest timeouts are 120 and more
PR_SET_CHILD_SUBREAPER = 36  # <linux/prctl.h>


def reap_children():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


class Desktop:
    """What the runner started, ended in the reverse order."""

    def __init__(self):
        self.groups = []
        self.environment = dict(os.environ)

    def start(self, args, **options):
        process = start_group(args, env=self.environment, **options)
        self.groups.append(process)
        return process

    def end(self):
        for process in reversed(self.groups):
            end_group(process.pid, reap_children)
        reap_children()


def start_x11(desktop, log):
    desktop.environment.pop("WAYLAND_DISPLAY", None)
    try:
        x = xserver.start(log)
    except xserver.XServerFailure as failure:
        log.seek(0)
        fail(f"{failure}:\n{log.read().decode(errors='replace')}")
    desktop.groups += [x.xvfb, x.openbox]
    desktop.environment["DISPLAY"] = x.display


def start_session_bus(desktop, log, runtime):
    """A session bus in the runtime folder, with at-spi's accessibility bus switched on."""
    environment = desktop.environment
    # Private to its user, as Wayland and the bus want it.
    runtime.chmod(0o700)
    environment["XDG_RUNTIME_DIR"] = str(runtime)
    # Settings in memory: at-spi's launcher keeps the accessibility switch there, not in
    # the user's own settings.
    environment["GSETTINGS_BACKEND"] = "memory"

    def messages():
        log.seek(0)
        return log.read().decode(errors="replace")

    environment["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={runtime}/bus"
    desktop.start(["dbus-daemon", "--session", "--nofork", f"--address={environment['DBUS_SESSION_BUS_ADDRESS']}"],
                  stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    def bus(*args):
        return subprocess.run(["gdbus", "call", "--timeout", "10", "--session", *args], env=environment,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
                              ).returncode == 0

    if not wait_for(30, lambda: bus("--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                                    "--method", "org.freedesktop.DBus.GetId")):
        fail(f"the session bus did not start:\n{messages()}")
    # Switched on before the program starts, as a screen reader leaves it: Qt then
    # offers its widgets on the accessibility bus from the start.
    if not bus("--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus", "--method",
               "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"):
        fail("no accessibility bus")


def start_wayland(desktop, log, runtime, module, scale):
    environment = desktop.environment
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):  # no X server to fall back on
        environment.pop(name, None)
    start_session_bus(desktop, log, runtime)

    control = runtime / "control"
    os.mkfifo(control)
    environment["MMTIMER_WESTON_CONTROL"] = str(control)
    # Pixman renders, so that the screenshooter (allowed with --debug) has a picture.
    desktop.start(["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024", "--height=640",
                   "--socket=wayland-mmtimer", "--idle-time=0", "--no-config", "--debug", f"--modules={module}", f"--scale={scale}",
                   f"--log={runtime}/weston.log"], stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    environment["WAYLAND_DISPLAY"] = "wayland-mmtimer"

    # Up once the module answers from weston's event loop. What is written to the FIFO
    # before weston holds it open is lost as the writer closes it, so this asks again.
    up = runtime / "up"
    def answers():
        tell_compositor(f"list {up}", control)
        return wait_for(0.1, up.exists, interval=0.02)
    if not wait_for(30, answers):
        fail(f"weston did not start:\n{(runtime / 'weston.log').read_text(errors='replace')}")


def main(argv):
    kind, _, scale = (argv[0] if argv else "").partition(":")
    if kind == "wayland" and not scale:
        scale = "1"
    if (kind not in ("x11", "x11-atspi", "wayland") or (scale and (kind != "wayland" or not scale.isdigit()))
            or len(argv) < (3 if kind == "wayland" else 2)):
        sys.exit(f"usage: {sys.argv[0]} x11|x11-atspi <command> [args...]\n"
                 f"       {sys.argv[0]} wayland[:<scale>] <weston-control.so> <command> [args...]")
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    # Ended from outside (CTest, a user's Ctrl-C), the runner still tears down.
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, lambda number, _: sys.exit(128 + number))

    desktop = Desktop()
    with tempfile.TemporaryDirectory() as scratch, open(Path(scratch, "desktop.log"), "w+b") as log:
        try:
            if kind.startswith("x11"):
                start_x11(desktop, log)
                if kind == "x11-atspi":
                    runtime = Path(scratch, "runtime")
                    runtime.mkdir()
                    start_session_bus(desktop, log, runtime)
                command = argv[1:]
            else:
                runtime = Path(scratch, "runtime")
                runtime.mkdir()
                start_wayland(desktop, log, runtime, argv[1], scale)
                command = argv[2:]
            process = desktop.start(command)
            try:
                status = process.wait(DEADLINE)
                return status if status >= 0 else 128 - status
            except subprocess.TimeoutExpired:
                print(f"FAIL: {' '.join(command)} did not end within {DEADLINE} s", file=sys.stderr)
                return 124
        finally:
            desktop.end()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
