"""Processes owned by process group: each started as the leader of a session of its own,
so that its group holds whatever it starts (unless that leaves the group on purpose),
and ending the group ends them all. The kernel tells whether a group has members left:
no process table is read."""

import os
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
