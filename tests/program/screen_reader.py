"""A program's widgets as the accessibility bus (AT-SPI) shows them, read and worked as
a screen reader would, through at-spi's own client library (GObject introspection's
Atspi, Debian's gir1.2-atspi-2.0 and python3-gi)."""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from waiting import fail, wait_for  # noqa: E402 (the harness's folder is on the path)

Atspi.init()
# Nothing cached: with no main loop here the library would never hear of a change, so
# every question goes to the program, as it is now.
Atspi.get_desktop(0).set_cache_mask(Atspi.Cache.NONE)


def application_of(pid):
    """The application that process pid runs, once it has joined the bus; else None."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application and application.get_process_id() == pid:
            return application
    return None


def program_on_bus(pid, window_name, seconds=30):
    """The application that process pid runs and its top-level window of this name, once
    both are on the bus; the test fails if they are not there within the given seconds."""
    if not wait_for(seconds, lambda: application_of(pid)):
        fail(f"process {pid} is not on the accessibility bus")
    application = application_of(pid)
    if not wait_for(seconds, lambda: top_level(application, window_name)):
        fail(f"no window {window_name} on the accessibility bus")
    return application, top_level(application, window_name)


def children(accessible):
    """Those still there: a child that goes (a box as it closes) while it is asked for
    comes back as None."""
    found = (accessible.get_child_at_index(index) for index in range(accessible.get_child_count()))
    return [child for child in found if child is not None]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def top_level(application, name):
    """The application's top-level object (a window, a box) of this name, if it has one."""
    return next((child for child in children(application) if child.get_name() == name), None)


def find_in(accessible, role, name):
    """The first object under accessible with this role and name, if there is one."""
    return next((child for child in descendants(accessible)
                 if child.get_role_name() == role and child.get_name() == name), None)


def text(accessible):
    return Atspi.Text.get_text(accessible, 0, -1)


def extents(accessible):
    """x, y, width, height within its window."""
    rectangle = Atspi.Component.get_extents(accessible, Atspi.CoordType.WINDOW)
    return rectangle.x, rectangle.y, rectangle.width, rectangle.height


def set_text(accessible, value):
    return Atspi.EditableText.set_text_contents(accessible, value)


def press(accessible):
    """Runs the object's action "Press", as a screen reader's user presses a button;
    False if it has none or it fails."""
    for index in range(Atspi.Action.get_n_actions(accessible)):
        if Atspi.Action.get_action_name(accessible, index) == "Press":
            return Atspi.Action.do_action(accessible, index)
    return False
