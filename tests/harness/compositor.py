"""A line to the desktop tests' module in Weston (weston-control.c), through its FIFO:
the one at MMTIMER_WESTON_CONTROL, which desktop.py sets, unless another is given."""

import os


def tell_compositor(command, control=None):
    """Opened for reading too, so that it never blocks, even before Weston holds the
    FIFO open."""
    fifo = os.open(control or os.environ["MMTIMER_WESTON_CONTROL"], os.O_RDWR)
    try:
        os.write(fifo, f"{command}\n".encode())
    finally:
        os.close(fifo)
