"""Processes owned by process group: each started as the leader of a session of its own,
so that its group holds whatever it starts (unless that leaves the group on purpose),
and ending the group ends them all. The kernel tells whether a group has members left:
no process table is read."""

import contextlib
import os
import select
import signal
import subprocess

from waiting import wait_for


def start_group(args, **options):
    """Starts args as a group leader; its group's id is its pid."""
    return subprocess.Popen(args, start_new_session=True, **options)


def group_exists(group):
    try:
        os.killpg(group, 0)
    except ProcessLookupError:
        return False
    except PermissionError:  # a member of another user's: it is not ours, but it is there
        return True
    return True


def end_group(group, reap=lambda: None, grace=10):
    """Asks every process of the group to end, then kills what is left after the grace
    time. reap() collects those of them that are the caller's children, which would
    otherwise linger as zombies and keep the group in the kernel's sight."""
    try:
        os.killpg(group, signal.SIGTERM)
    except ProcessLookupError:
        return
    def ended():
        reap()
        return not group_exists(group)
    if not wait_for(grace, ended):
        try:
            os.killpg(group, signal.SIGKILL)
        except ProcessLookupError:
            pass
        wait_for(grace, ended)


def end_detached_group(leader, program, grace=10):
    """Ends the group that leader leads, when the leader is not the caller's child but
    one that an earlier caller started: if it still runs this program (an id of one that
    has ended may since have been given to another), its group is asked to end, then
    killed after the grace time. A pidfd tells when the leader has ended, at once,
    while it still waits for init to reap it."""
    try:
        pidfd = os.pidfd_open(leader)
    except ProcessLookupError:
        return
    try:
        with open(f"/proc/{leader}/comm") as comm:
            if comm.read().strip() != program:
                return
        for number in (signal.SIGTERM, signal.SIGKILL):
            os.killpg(leader, number)
            if select.select([pidfd], [], [], grace)[0]:
                return
    except (OSError, ProcessLookupError):
        return
    finally:
        os.close(pidfd)


@contextlib.contextmanager
def running(args):
    """A child process for the block; killed and reaped if it is still running when the
    block ends, however it ends."""
    process = subprocess.Popen(args)
    try:
        yield process
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
