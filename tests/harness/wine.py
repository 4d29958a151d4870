#!/usr/bin/env python3
"""Runs a Windows program of a build under Wine: CTest's emulator for the Windows
presets, and how to run one by hand. `stop` ends the build's desktop (CTest's last
Windows test, and ./test.sh when it ends).

    tests/harness/wine.py <build dir> <wine loader> <program.exe> [args...]
    tests/harness/wine.py stop <build dir>

Everything lives in the build folder: the Wine prefix (wine/), and one desktop for the
whole run (wine-desktop/): a private X server with a window manager, and a persistent
wine server for each prefix, which the first program to need them starts. With
MMTIMER_WINE_VARIANT set, the program runs in that variant's prefix
(wine-variants/<variant>, see variant_settings) on the same X server.

What it starts, and how it finds it again:
- the X server and the window manager each lead a process group of their own, whose
  id is kept in wine-desktop/<program>.pid;
- a prefix's wine server is found by Wine itself, by the prefix (wineserver -k and -w
  with WINEPREFIX set), and it ends every Windows process of its prefix as it ends;
- the program is its child, whose exit code passes through.

Wine's ways that shape it:
- Every Wine process starts a wine server unless one runs (about 2.5 s each), so one
  persistent server serves each prefix for the whole run.
- What Wine starts on the side (its server, services, explorer) must not inherit the
  caller's output: CTest waits for every holder of a test's output pipe before it ends
  the test. So servers start with their output detached, and the program writes to a
  file, which is shown once it has ended.
- Wine writes Windows' \\r\\n: the output is shown with \\n.
"""

import contextlib
import fcntl
import filecmp
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ of the modules beside it in the sources
import xserver  # noqa: E402
from processes import end_detached_group  # noqa: E402

WINESERVER = "/usr/lib/wine/wineserver"
QUIET = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
# Written into a prefix once it is whole.
MADE = "made-for-the-tests"


def variant_settings(variant):
    """The registry values of a variant: windows10-<dpi> is the frame of Windows 10
    and 11 (a padded border of 4 px and a caption of 22 px at 96 dpi, given in twips,
    as Windows keeps them, so that they scale with the density) on a screen of <dpi>
    dots per inch."""
    match = re.fullmatch(r"windows10-([1-9][0-9]*)", variant)
    if not match:
        sys.exit(f"no Wine variant {variant}")
    dpi = match[1]
    return [
        (r"HKCU\Control Panel\Desktop\WindowMetrics", "PaddedBorderWidth", "REG_SZ", "-60"),
        (r"HKCU\Control Panel\Desktop\WindowMetrics", "CaptionHeight", "REG_SZ", "-330"),
        (r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", dpi),
        (r"HKCC\Software\Fonts", "LogPixels", "REG_DWORD", dpi),
    ]


@contextlib.contextmanager
def locked(path):
    """Holds an exclusive lock on the file. Python opens it close-on-exec, so nothing
    started meanwhile holds the lock on after the holder has let it go."""
    with open(path, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


class Prefix:
    def __init__(self, build, loader, variant="", display=None):
        self.loader = loader
        self.variant = variant
        self.path = build / "wine-variants" / variant if variant else build / "wine"
        self.lock = desktop_folder(build) / f"lock-{self.path.name}"
        self.environment = dict(os.environ, WINEPREFIX=str(self.path), WINEDEBUG="-all",
                                # No offer to install Mono or Gecko while the prefix is
                                # made: a dialog nobody sees. No menu entries and icons in
                                # the Linux user's desktop for the shortcuts that programs
                                # make in the prefix (winemenubuilder): nothing outside
                                # the build.
                                WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                                # Wine's temporary folders in the build, rather than /tmp.
                                TMPDIR=str(desktop_folder(build) / "tmp"))
        self.environment.pop("WAYLAND_DISPLAY", None)
        self.environment.pop("DISPLAY", None)
        if display:
            self.environment["DISPLAY"] = display
        Path(self.environment["TMPDIR"]).mkdir(parents=True, exist_ok=True)

    def wine(self, *args, **options):
        return subprocess.run([self.loader, *args], env=self.environment, **{**QUIET, **options}).returncode

    def server(self, *options):
        return subprocess.run([WINESERVER, *options], env=self.environment, **QUIET).returncode

    def start_server(self):
        """One server for the whole run: it leaves a session of its own at once, and a
        second start finds it running and just ends."""
        self.server("-p")

    def end_server(self):
        self.server("-k")
        self.wait_for_server_end()

    def wait_for_server_end(self):
        """Until the server has ended (a minute at most), and written the registry to
        its files."""
        subprocess.run(["timeout", "60", WINESERVER, "-w"], env=self.environment, **QUIET)

    def make(self, base=None):
        """Makes the prefix where it is not whole yet; the caller holds its lock. A
        variant's system files are then shared with the base prefix's."""
        if not (self.path / MADE).exists():
            settings = variant_settings(self.variant) if self.variant else []
            self.path.mkdir(parents=True, exist_ok=True)
            # Its server first, so that the programs that make it share one, and ended
            # once they are done, which saves the registry.
            self.start_server()
            self.wine("wineboot", "--init")
            # wineboot's status says little; a prefix without its system files would
            # fail every program in it from now on, so it is not marked as made.
            if not (self.path / "drive_c/windows/system32/kernel32.dll").is_file():
                self.end_server()
                sys.exit(f"wineboot left {self.path} without its system files; it is made again next time")
            for key, name, kind, data in settings:
                if self.wine("reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f") != 0:
                    sys.exit(f"cannot set {name} in the prefix of {self.variant}")
            if base:
                share_system_files(base.path, self.path)
            self.end_server()
            (self.path / MADE).write_text("".join(f"{key}|{name}|{kind}|{data}\n" for key, name, kind, data in settings))
        # Debian's Wine 8 looks for its own fonts (Debian's fonts-wine) beside its data
        # folder, where they are not, so a new prefix has none of them and "MS Sans
        # Serif" falls back to a Linux face. The prefix gets them where Windows keeps
        # its fonts.
        fonts = self.path / "drive_c/windows/Fonts"
        wine_fonts = Path("/usr/share/wine/fonts")
        if wine_fonts.is_dir() and fonts.is_dir() and not (fonts / "sserife.fon").exists():
            for font in wine_fonts.iterdir():
                (fonts / font.name).unlink(missing_ok=True)
                (fonts / font.name).symlink_to(font)


def share_system_files(base, variant):
    """Wine copies its DLLs into every prefix it makes, and a variant's are the base
    prefix's, file for file: each that is the same is kept once, linked from both, as
    Wine only reads them once a prefix is made. This is a measured choice. On Debian's
    Wine 8.0, the 64-bit build's prefix takes 1.2 GB, most of it in system32 and
    syswow64; each variant adds 1.2 GB as Wine makes it, 32 MB once shared: the four
    variants take 5.0 GB unshared, 126 MB shared (du -sh --count-links wine-variants,
    and du -sh wine wine-variants, in the build folder). Only the variant's own files
    are replaced, so no two variants need to wait for each other."""
    for folder in ("system32", "syswow64", "winsxs"):
        for directory, _, names in os.walk(variant / "drive_c/windows" / folder):
            for name in names:
                own = Path(directory, name)
                twin = base / own.relative_to(variant)
                if own.is_symlink() or twin.is_symlink() or not twin.is_file():
                    continue
                if os.path.samefile(own, twin) or not filecmp.cmp(own, twin, shallow=False):
                    continue
                link = own.with_name(own.name + ".shared")
                os.link(twin, link)
                os.replace(link, own)


def desktop_folder(build):
    return build / "wine-desktop"


def desktop_alive(folder):
    """The X server answers and has its window manager."""
    display = folder / "display"
    return display.is_file() and display.read_text().strip() != "" and \
        xserver.answers(display.read_text().strip(), "wmctrl", "-m")


def start_desktop(build):
    """Starts the X server and its window manager unless they run, and says on which
    display they are; the caller holds the desktop's lock."""
    folder = desktop_folder(build)
    if not desktop_alive(folder):
        # Whatever is left of an earlier desktop goes first, wine servers too: their
        # programs knew the X server that is gone.
        stop_desktop(build)
        with open(folder / "x.log", "ab") as log:
            try:
                # With the build's WINEPREFIX, as everything of its desktop.
                desktop = xserver.start(log, Prefix(build, None).environment)
            except xserver.XServerFailure as failure:
                sys.exit(f"{failure} (see {folder / 'x.log'})")
        for name, process in (("xvfb", desktop.xvfb), ("openbox", desktop.openbox)):
            (folder / f"{name}.pid").write_text(f"{process.pid}\n")
        (folder / "display").write_text(f"{desktop.display}\n")
    return (folder / "display").read_text().strip()


def stop_desktop(build):
    """Ends every prefix's wine server and the X server with its window manager; the
    caller holds the desktop's lock."""
    folder = desktop_folder(build)
    variants = build / "wine-variants"
    for path in [build / "wine", *(sorted(variants.iterdir()) if variants.is_dir() else [])]:
        if path.is_dir():
            Prefix(build, None, path.name if path.parent == variants else "").end_server()
    for name, program in (("openbox", "openbox"), ("xvfb", "Xvfb")):
        pid_file = folder / f"{name}.pid"
        if pid_file.is_file():
            end_detached_group(int(pid_file.read_text()), program)
            pid_file.unlink()
    (folder / "display").unlink(missing_ok=True)


def run(build, loader, args):
    if not os.access(loader, os.X_OK):
        if loader.endswith("/wine"):
            sys.exit(f"32-bit Wine is not installed ({loader}): the 32-bit build's programs cannot run here "
                     "(Debian: wine32, with the i386 architecture)")
        sys.exit(f"Wine is not installed ({loader}): Debian's wine64 provides it")
    folder = desktop_folder(build)
    folder.mkdir(parents=True, exist_ok=True)
    # Listing a test program's tests, which CTest does whenever a test program is newer
    # than its list, for "ctest -N" too, needs no desktop, and no test follows that
    # would end one. So unless the desktop runs already, the program runs without an X
    # server, under a wine server that ends with it, and nothing of it is left once it
    # has ended.
    listing = "--gtest_list_tests" in args and not desktop_alive(folder)
    display = None
    if not listing:
        with locked(folder / "lock"):
            display = start_desktop(build)
    variant = os.environ.get("MMTIMER_WINE_VARIANT", "")
    prefix = Prefix(build, loader, variant, display)
    # Each prefix is made on its own: a variant's waits only for the build's own, whose
    # system files it shares.
    base = Prefix(build, loader, "", display) if variant else None
    if base:
        with locked(base.lock):
            base.make()
    with tempfile.TemporaryFile(dir=folder, prefix="output.") as output:
        program = dict(stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
        with locked(prefix.lock):
            prefix.make(base)
            if listing:
                # Under the prefix's lock, so that no persistent server starts meanwhile,
                # which the wait would wait for.
                status = prefix.wine(*args, **program)
                prefix.wait_for_server_end()
            else:
                prefix.start_server()
        if not listing:
            status = prefix.wine(*args, **program)
        output.seek(0)
        sys.stdout.buffer.write(output.read().replace(b"\r", b""))
    return status if status >= 0 else 128 - status


def main(argv):
    if len(argv) == 2 and argv[0] == "stop":
        build = Path(argv[1]).resolve()
        desktop_folder(build).mkdir(parents=True, exist_ok=True)
        with locked(desktop_folder(build) / "lock"):
            stop_desktop(build)
        return 0
    if len(argv) < 3:
        sys.exit(f"usage: {sys.argv[0]} <build dir> <wine loader> <program.exe> [args...]\n"
                 f"       {sys.argv[0]} stop <build dir>")
    return run(Path(argv[0]).resolve(), argv[1], argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
