#!/usr/bin/python3
"""The real program as a Wayland client: its window "Form1" appears on the compositor
with its design; with a Delay of 50 "Enable" counts, no faster than the delay allows;
"Disable" stops the counting; a Delay of 0 makes "Enable" fail with the box "TMMTimer
Error", which "OK" dismisses; then the compositor closes the window and the program
ends with exit code 0. The program is worked through the accessibility bus, as a
screen reader would, since Wayland lets no client send input to another; windows are
listed and closed by the compositor's module. Screenshots of the desktop with the
window, and with its box, are left in the current folder as wayland-window.png and
wayland-box.png.

Usage: desktop.py wayland <weston-control.so> wayland-e2e.py <program>

Debian's own python3 (/usr/bin), whose modules hold at-spi's client library: a python3
found first on PATH (a pyenv's, say) would not have it.
"""

import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ of the modules it imports in the sources
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "harness"))
import screen_reader as reader  # noqa: E402
from compositor import tell_compositor  # noqa: E402
from processes import running  # noqa: E402
from waiting import exit_code_of, fail, wait_for  # noqa: E402

RUNTIME = Path(os.environ["XDG_RUNTIME_DIR"])
LISTINGS = itertools.count()

# The design at 96 dpi (it was drawn at 120): role, name, x, y, width, height in the
# window, and a field's text; each field named by its label.
DESIGN = {
    ("text", "Counter", 64, 6, 71, 19, "0"),
    ("push button", "Enable", 6, 90, 60, 20, ""),
    ("push button", "Disable", 77, 90, 60, 20, ""),
    ("label", "Counter", 19, 6, 39, 20, ""),
    ("text", "Delay", 64, 38, 71, 19, "10"),
    ("label", "Delay", 26, 38, 33, 20, ""),
    ("text", "Resolution", 64, 64, 71, 19, "5"),
    ("label", "Resolution", 0, 64, 58, 20, ""),
}


def toplevels():
    """The compositor's mapped windows, "<width>x<height> <title>" each."""
    listing = RUNTIME / f"toplevels.{next(LISTINGS)}"
    tell_compositor(f"list {listing}")
    if not wait_for(10, listing.exists):
        fail("the compositor does not answer")
    lines = listing.read_text().splitlines()
    listing.unlink()
    return lines


def shown(title):
    return any(re.fullmatch(rf"[0-9]+x[0-9]+ {re.escape(title)}", line) for line in toplevels())


def shows(window):
    """What the window's controls show, as DESIGN gives it."""
    found = set()
    for control in reader.children(window):
        role = control.get_role_name()
        found.add((role, control.get_name(), *reader.extents(control),
                   reader.text(control) if role == "text" else ""))
    return found


def screenshot(name):
    """The desktop as it shows, into the current folder."""
    shot = Path(tempfile.mkdtemp(prefix="shot.", dir=RUNTIME))
    if subprocess.run(["weston-screenshooter"], cwd=shot).returncode != 0:
        fail("no screenshot")
    shutil.move(next(shot.glob("*.png")), name)
    print(f"screenshot: {Path.cwd() / name}")


def main(program):
    with running([program]) as app:
        run(app)


def run(app):
    if not wait_for(30, lambda: shown("Form1")):
        fail(f"no window Form1 on the compositor: {toplevels()}")
    print(f"on the compositor: {' '.join(toplevels())}")

    application, window = reader.program_on_bus(app.pid, "Form1")

    if not wait_for(30, lambda: shows(window) == DESIGN):
        fail("the window shows:\n" + "\n".join(map(str, sorted(shows(window)))))
    _, _, width, height = reader.extents(window)
    for _, caption, x, y, w, h, _ in DESIGN:
        if not (x >= 0 and y >= 0 and x + w <= width and y + h <= height):
            fail(f"{caption or 'a field'} at {x},{y},{w},{h} is not whole in the window of {width}x{height}")
    print(f"the design, in a window of {width}x{height}")

    # The desktop with the window, for whoever looks at this run.
    screenshot("wayland-window.png")

    def control_at(*rectangle):
        control = next((c for c in reader.children(window) if reader.extents(c) == rectangle), None)
        return control or fail(f"no control at {rectangle}")
    counter = control_at(64, 6, 71, 19)
    delay = control_at(64, 38, 71, 19)
    enable = reader.find_in(window, "push button", "Enable")
    disable = reader.find_in(window, "push button", "Disable")

    def set_delay(value):
        if not reader.set_text(delay, value):
            fail(f"cannot set the Delay to {value}")

    def press(button, name):
        if not reader.press(button):
            fail(f"pressing {name} failed")

    def count():
        shown_text = reader.text(counter)
        return int(shown_text) if re.fullmatch("-?[0-9]+", shown_text) else None

    # No tick comes before its time, so 20 ticks of 50 ms take a second at the least.
    set_delay("50")
    start = time.monotonic()
    press(enable, "Enable")
    if not wait_for(30, lambda: (count() or 0) >= 20):
        fail(f"the counter stands at {reader.text(counter)} after Enable")
    took = time.monotonic() - start
    if took < 1.0:
        fail(f"20 ticks of 50 ms came in {took:.2f} s")
    print(f"counting after Enable: 20 ticks in {took:.2f} s")

    press(disable, "Disable")
    # Once no tick came for twenty delays, none may come for twenty more.
    def still():
        before = reader.text(counter)
        time.sleep(1)
        return reader.text(counter) == before
    if not wait_for(20, still):
        fail("the counter does not stop after Disable")
    stopped = reader.text(counter)
    time.sleep(1)
    if reader.text(counter) != stopped:
        fail(f"the counter rose from {stopped} to {reader.text(counter)} after Disable")
    print(f"stopped at {stopped} after Disable")

    set_delay("0")
    press(enable, "Enable")
    if not wait_for(30, lambda: reader.top_level(application, "TMMTimer Error")):
        fail("no box after Enable with a Delay of 0")
    box = reader.top_level(application, "TMMTimer Error")
    if not reader.find_in(box, "label", "fails to create timer event"):
        fail("the box does not say it fails to create the timer event")
    if not wait_for(30, lambda: shown("TMMTimer Error")):
        fail(f"the box is not on the compositor: {toplevels()}")
    print(f"box: {next(line for line in toplevels() if line.endswith(' TMMTimer Error'))}")
    screenshot("wayland-box.png")
    ok = reader.find_in(box, "push button", "OK") or fail("the box has no button OK")
    press(ok, "OK")
    if not wait_for(30, lambda: not reader.top_level(application, "TMMTimer Error") and not shown("TMMTimer Error")):
        fail("OK did not dismiss the box")
    if app.poll() is not None:
        fail("the program ended with the box")
    if reader.text(counter) != stopped:
        fail("the counter moved with the failed Enable")
    print(f"box dismissed, the counter still at {stopped}")

    tell_compositor("close Form1")
    status = exit_code_of(app)
    if status != 0:
        fail(f"exit code {status}")
    print("closed by the compositor: exit code 0")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} <program>")
    main(sys.argv[1])
