"""Waiting for a condition with a deadline, and failing a test, for the harness's Python."""

import subprocess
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


def exit_code_of(process, seconds=30):
    """The process's exit code once it ends; the test fails if it has not ended by then."""
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        fail(f"the program did not end within {seconds} s")
