"""Waiting for a condition with a deadline, and failing a test, for the harness's Python."""

import sys
import time


def wait_for(seconds, condition, interval=0.1):
    """True once condition() is true; False if it is still false after the given seconds."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(interval)
    return True


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)
