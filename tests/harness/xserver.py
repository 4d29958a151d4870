"""A private X server (Xvfb) with a window manager (openbox), each the leader of a
process group of its own (processes.py)."""

import os
import select
import subprocess

from processes import end_group, start_group
from waiting import wait_for


class XServerFailure(Exception):
    pass


class XDesktop:
    def __init__(self, display, xvfb, openbox):
        self.display = display
        self.xvfb = xvfb
        self.openbox = openbox

    def stop(self):
        for process in (self.openbox, self.xvfb):
            if process:
                end_group(process.pid, process.poll)


def answers(display, *command):
    return subprocess.run(command, env=dict(os.environ, DISPLAY=display), stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def start(log, environment=None):
    """Starts both in the environment given (the caller's if none), with their
    messages in the file log; their output is never a caller's pipe. Now and then under load a fresh X server is not yet, or no longer,
    reachable when openbox starts: then both start again, three times in all."""
    for attempt in range(3):
        desktop = XDesktop(None, None, None)
        try:
            return _start(desktop, log, dict(environment or os.environ))
        except XServerFailure:
            desktop.stop()
            if attempt == 2:
                raise


def _start(desktop, log, environment):
    quiet = dict(env=environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    # Xvfb picks a free display itself and writes its number once it is ready.
    number_in, number_out = os.pipe()
    try:
        desktop.xvfb = start_group(["Xvfb", "-displayfd", str(number_out), "-screen", "0", "1280x1024x24",
                                    "-nolisten", "tcp"], pass_fds=(number_out,), **quiet)
    finally:
        os.close(number_out)
    number = b""
    try:
        while not number.endswith(b"\n") and select.select([number_in], [], [], 60)[0]:
            chunk = os.read(number_in, 16)
            if not chunk:
                break
            number += chunk
    finally:
        os.close(number_in)
    if not number.strip():
        raise XServerFailure("Xvfb did not start")
    desktop.display = f":{number.decode().strip()}"
    if not wait_for(60, lambda: answers(desktop.display, "xdpyinfo")):
        raise XServerFailure(f"Xvfb did not answer on {desktop.display}")
    environment["DISPLAY"] = desktop.display
    desktop.openbox = start_group(["openbox", "--sm-disable"], **quiet)
    if not wait_for(60, lambda: answers(desktop.display, "wmctrl", "-m")):
        raise XServerFailure(f"openbox did not start on {desktop.display}")
    return desktop
