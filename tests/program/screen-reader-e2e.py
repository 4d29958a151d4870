#!/usr/bin/python3
"""The real program as a screen reader finds it on the accessibility bus (AT-SPI), on
X11 or on Wayland, whichever desktop the runner gives (Weston's where
MMTIMER_WESTON_CONTROL is set): each field named by its label, with the labelled-by and
label-for relations; the counter read-only there, and not written through it; at Delay
1 the counter's text-changed events at most one write a display frame; the user's
selection of the counter kept while it counts. Prints the window's tree and the events
a second. Then the window is closed (by the window manager, or the compositor) and the
program ends with exit code 0.

Usage: desktop.py x11-atspi screen-reader-e2e.py <program>
       desktop.py wayland <weston-control.so> screen-reader-e2e.py <program>

Debian's own python3 (/usr/bin), whose modules hold at-spi's client library.
"""

import os
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ of the modules it imports in the sources
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "harness"))
import screen_reader as reader  # noqa: E402
from compositor import tell_compositor  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402
from processes import running  # noqa: E402
from waiting import exit_code_of, fail, wait_for  # noqa: E402

FIELDS = {"Counter": "0", "Delay": "10", "Resolution": "5"}  # name: text at the start
FRAME = 1 / 60  # s: the display frame that the hand-over paces its writes to
LISTEN = 3  # s


def states(accessible):
    return {Atspi.StateType(state).value_nick for state in accessible.get_state_set().get_states()}


def relations(accessible):
    """{relation: [target, ...]} of the object."""
    found = {}
    for relation in accessible.get_relation_set():
        targets = [relation.get_target(i) for i in range(relation.get_n_targets())]
        found.setdefault(relation.get_relation_type().value_nick, []).extend(targets)
    return found


def same(a, b):
    return a.get_role_name() == b.get_role_name() and reader.extents(a) == reader.extents(b)


def describe(accessible):
    related = {kind: [f"{t.get_role_name()} {t.get_name()!r}" for t in targets]
               for kind, targets in relations(accessible).items()}
    return (f"{accessible.get_role_name()} {accessible.get_name()!r} at {reader.extents(accessible)}: "
            f"states {sorted(states(accessible))}, relations {related}, interfaces {accessible.get_interfaces()}")


def close_window():
    if "MMTIMER_WESTON_CONTROL" in os.environ:
        tell_compositor("close Form1")
    elif subprocess.run(["wmctrl", "-c", "Form1"]).returncode != 0:
        fail("the window manager cannot close Form1")


def text_changes_from(counter, seconds):
    """The counter's text-changed events (kind, time) for that long, as a listener on the
    bus hears them."""
    heard = []

    def on_event(event):
        source = event.source
        if source is not None and source.get_role_name() == "text" and source.get_name() == "Counter":
            heard.append((event.type, time.monotonic()))

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:text-changed")
    loop = GLib.MainLoop()
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    listener.deregister("object:text-changed")
    return heard


def main(program):
    with running([program]) as app:
        run(app)


def run(app):
    _, window = reader.program_on_bus(app.pid, "Form1")

    def field(name):
        return reader.find_in(window, "text", name)
    if not wait_for(30, lambda: all(field(name) for name in FIELDS)):
        fail("the fields are not named by their labels:\n" + "\n".join(describe(c) for c in reader.children(window)))
    print("the window on the accessibility bus:")
    for control in reader.children(window):
        print(f"  {describe(control)}")

    for name, start in FIELDS.items():
        text = field(name)
        if reader.text(text) != start:
            fail(f"the field {name} holds {reader.text(text)!r}")
        labels = relations(text).get("labelled-by", [])
        if len(labels) != 1 or labels[0].get_role_name() != "label" or labels[0].get_name() != name:
            fail(f"the field {name} is not labelled by the label {name}")
        if not any(same(target, text) for target in relations(labels[0]).get("label-for", [])):
            fail(f"the label {name} is not the label for its field")
        read_only = name == "Counter"
        if ("read-only" in states(text)) != read_only or ("editable" in states(text)) == read_only:
            fail(f"the field {name} is {'not ' if read_only else ''}read-only on the bus: {sorted(states(text))}")
        if ("EditableText" in text.get_interfaces()) == read_only:
            fail(f"the field {name} {'offers' if read_only else 'lacks'} the editable-text interface")
    print("each field named by its label, both ways; the counter read-only, the others editable")

    counter, delay = field("Counter"), field("Delay")
    try:
        reader.set_text(counter, "77")
    except GLib.Error:
        pass  # the bus refuses it: the counter offers no editable text
    time.sleep(0.5)
    if reader.text(counter) != "0":
        fail(f"a screen reader wrote the counter: {reader.text(counter)!r}")
    print("a screen reader's SetTextContents leaves the counter as it is")

    if not reader.set_text(delay, "1"):
        fail("cannot set the Delay to 1")
    if not reader.press(reader.find_in(window, "push button", "Enable")):
        fail("pressing Enable failed")
    if not wait_for(30, lambda: int(reader.text(counter) or 0) >= 100):
        fail(f"the counter stands at {reader.text(counter)} after Enable at Delay 1")

    before = int(reader.text(counter))
    heard = text_changes_from(counter, LISTEN)
    rise = int(reader.text(counter)) - before
    writes = sum(1 for kind, _ in heard if kind.endswith(":insert"))
    print(f"at Delay 1: {len(heard)} text-changed events in {LISTEN} s, {len(heard) / LISTEN:.0f} a second "
          f"({writes / LISTEN:.0f} writes a second), the counter rising by {rise}")
    if rise < 300:
        fail(f"the counter rose by {rise} in {LISTEN} s at Delay 1")
    # One write a frame, with a little room for a late frame's catching up.
    if writes > LISTEN / FRAME * 1.1 + 2:
        fail(f"{writes} writes of the counter in {LISTEN} s: more than one a display frame")

    # The user selects the whole counter to copy it while it counts.
    length = len(reader.text(counter))
    if not Atspi.Text.add_selection(counter, 0, length):
        fail("cannot select the counter")
    shown = reader.text(counter)
    time.sleep(1)

    def whole_selected():
        nonlocal shown
        shown = reader.text(counter)
        selections = Atspi.Text.get_n_selections(counter)
        selected = Atspi.Text.get_selection(counter, 0) if selections == 1 else None
        return selected is not None and (selected.start_offset, selected.end_offset) == (0, len(shown))
    if not wait_for(5, whole_selected):
        fail(f"the selection of the counter is gone as it counts, at {shown}")
    print(f"the whole counter still selected as it counts, at {shown}")

    if not reader.press(reader.find_in(window, "push button", "Disable")):
        fail("pressing Disable failed")
    close_window()
    status = exit_code_of(app)
    if status != 0:
        fail(f"exit code {status}")
    print("closed: exit code 0")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} <program>")
    main(sys.argv[1])
