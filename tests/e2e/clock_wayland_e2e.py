#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The clock on a Wayland compositor: weston's headless back end on a socket and a runtime folder of the test's
own, the clock on Qt's wayland platform with a frozen wall clock. Its face is read from a screenshot of the
compositor's output (weston-screenshooter, which weston allows its clients only when started with --debug).
Weston draws no title bars for its clients: the clock's window carries its own above the unchanged 303x53
client area, the very bar the toolkit draws (in a program that shows no window) for the whole caption and a
close button alone, so a cut caption, or a minimise or maximise button, shows as a difference. Asked to stay
on top where nothing can keep it there, nor place it, the clock says so once and leaves the stored choice
alone.

Usage: clock_wayland_e2e.py PATH-TO-kelvor-binary-clock PATH-TO-kelvor-title-bar-picture
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import glob
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clock_e2e as e2e  # noqa: E402
from clock_e2e import Failure, check  # noqa: E402

TOOLS = ("weston", "weston-screenshooter", "convert")
NOTICE = ("kelvor-binary-clock: this desktop does not keep a window on top of the others, nor let a program place "
          "its window; Always On Top is unavailable and the clock is not centred.")
ON_TOP = "[GENERAL]\nMILITARY_FORMAT=1\nBINARY_FORMAT=1\nALWAYS_ON_TOP=1\nNUMERIC_TIME=1\n"


class Weston:
    """weston on the headless back end, drawing with pixman so that its output can be shot."""

    def __init__(self, work):
        self.runtime = os.path.join(work, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.socket = "kelvor-e2e-%d" % os.getpid()
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.path.join(work, "home"),
                    "XDG_RUNTIME_DIR": self.runtime, "LANG": "C.UTF-8", "TZ": "UTC"}
        self.log = open(os.path.join(work, "weston.log"), "w+")
        # No fading in of the desktop or of windows: a screenshot shows each pixel as the client drew it.
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as f:
            f.write("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n"
                    "focus-animation=none\n")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + self.socket,
             "--width=1024", "--height=768", "--idle-time=0", "--debug", "--config=" + config],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(os.path.join(self.runtime, self.socket)):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise Failure("weston did not start: %s" % self.output())
            time.sleep(0.05)

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()[-2000:]

    def screenshot(self, folder):
        """The compositor's whole output, as weston-screenshooter writes it (a PNG in its working folder)."""
        for old in glob.glob(os.path.join(folder, "wayland-screenshot-*.png")):
            os.remove(old)
        subprocess.run(["weston-screenshooter"], cwd=folder, env=dict(self.env, WAYLAND_DISPLAY=self.socket),
                       capture_output=True, timeout=30)
        shots = glob.glob(os.path.join(folder, "wayland-screenshot-*.png"))
        if not shots:
            return None
        return png_image(shots[0])

    def stop(self):
        e2e.stop_process(self.process)
        self.log.close()


def read_panel(image):
    """The clock line and the top-left pixel of its first dot, from the first place in the picture where 19
    cells of 2-pixel dots read as one, or (None, None). (The title bar's icon has green dots too; it reads as
    no line.)"""
    for y in range(image.height - 20):
        for x in range(image.width - 284):
            if e2e.kind(image.rgb(x, y)) not in ("lit", "unlit"):
                continue
            line = ""
            for cell in range(e2e.CELLS):
                rows = []
                for row in range(7):
                    bits = 0
                    for column in range(5):
                        px, py = x + cell * e2e.CELL_PITCH + column * e2e.DOT_PITCH, y + row * e2e.DOT_PITCH
                        dot = {e2e.kind(image.rgb(px + dx, py + dy)) for dx in range(2) for dy in range(2)}
                        if len(dot) != 1 or not dot <= {"lit", "unlit"}:
                            break
                        bits = bits * 2 + (1 if dot == {"lit"} else 0)
                    else:
                        rows.append(bits)
                        continue
                    break
                char = e2e.BY_ROWS.get(tuple(rows)) if len(rows) == 7 else None
                if char is None:
                    break
                line += char
            if len(line) == e2e.CELLS:
                return line, (x, y)
    return None, None


def png_image(path):
    """The PNG file as an e2e.Image."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True)
    return e2e.Image(ppm.stdout)


def differences(shot, left, top, reference):
    """The pixels where the picture, from (left, top), differs from the reference: their count and bounds."""
    count, bounds = 0, None
    for y in range(reference.height):
        for x in range(reference.width):
            inside = 0 <= left + x < shot.width and 0 <= top + y < shot.height
            if inside and shot.rgb(left + x, top + y) == reference.rgb(x, y):
                continue
            count += 1
            bounds = (x, y, x, y) if bounds is None else (min(bounds[0], x), min(bounds[1], y),
                                                          max(bounds[2], x), max(bounds[3], y))
    return count, bounds


def keep_picture(shot, name):
    """The screenshot as a PNG in $KELVOR_E2E_KEEP (or the temporary folder), for people to look at."""
    if shot is None:
        return None
    path = os.path.join(os.environ.get("KELVOR_E2E_KEEP", tempfile.gettempdir()), name)
    subprocess.run(["convert", "-size", "%dx%d" % (shot.width, shot.height), "-depth", "8", "rgb:-", path],
                   input=shot.pixels, check=True)
    return path


def window_problem(shot, dot, reference):
    """What is wrong with the window around the panel whose first dot is at `dot`, or None: the client area
    of its size, black at its edges, and right above it the reference title bar, pixel for pixel, as wide as
    the client area; nothing of the window beyond them."""
    left, top = dot[0] - e2e.FIRST_DOT[0], dot[1] - e2e.FIRST_DOT[1]
    width, height = e2e.CLIENT_SIZE
    for x, y in ((left, top), (left + width - 1, top), (left, top + height - 1),
                 (left + width - 1, top + height - 1)):
        if e2e.kind(shot.rgb(x, y)) != "black":
            return "the client area's corner (%d, %d) is not black" % (x, y)
    for x, y in ((left - 1, top), (left + width, top), (left, top + height)):
        if e2e.kind(shot.rgb(x, y)) == "black":
            return "the window reaches past its client area at (%d, %d)" % (x, y)
    if reference.width != width:
        return "the reference bar is %d pixels wide, not %d" % (reference.width, width)
    count, bounds = differences(shot, left, top - reference.height, reference)
    if count:
        return ("the title bar above the client area at (%d, %d) differs from the toolkit's picture of the "
                "whole caption with a close button alone in %d pixels within %r" % (left, top, count, bounds))
    return None


def run(binary, picture, work):
    os.makedirs(os.path.join(work, "home"))
    startup = os.path.join(work, "start")
    shots = os.path.join(work, "shots")
    os.makedirs(startup)
    os.makedirs(shots)
    settings = os.path.join(startup, "options.ini")
    with open(settings, "w") as f:
        f.write(ON_TOP)
    weston = Weston(work)
    clock = None
    log = open(os.path.join(work, "clock.log"), "w+")
    try:
        env = dict(weston.env, WAYLAND_DISPLAY=weston.socket, QT_QPA_PLATFORM="wayland",
                   LD_PRELOAD=e2e.faketime_lib(), FAKETIME=e2e.FROZEN, FAKETIME_DONT_FAKE_MONOTONIC="1",
                   ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"])))
        for name in ("UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        clock = subprocess.Popen([binary], cwd=startup, env=env, stdout=log, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL)
        reference_png = os.path.join(work, "bar.png")
        # Drawn in the same session, with the same palette and fonts, but never shown. Qt's Wayland platform
        # leaves some of the Wayland library's objects to the end of the process; leaks of our own still count.
        suppressions = os.path.join(work, "lsan.supp")
        with open(suppressions, "w") as f:
            f.write("leak:libwayland-client.so\n")
        picture_env = dict(weston.env, WAYLAND_DISPLAY=weston.socket, QT_QPA_PLATFORM="wayland",
                           LSAN_OPTIONS=":".join(filter(None, [os.environ.get("LSAN_OPTIONS"),
                                                                "suppressions=" + suppressions])))
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                picture_env[name] = os.environ[name]
        subprocess.run([picture, e2e.TITLE, str(e2e.CLIENT_SIZE[0]), "c", reference_png], check=True,
                       env=picture_env)
        reference = png_image(reference_png)
        deadline = time.monotonic() + 30
        line, problem, shot = None, "no window yet", None
        while line != e2e.BINARY_LINE or problem is not None:
            check(clock.poll() is None, "the clock ended (status %s)" % clock.returncode)
            if time.monotonic() > deadline:
                kept = keep_picture(shot, "clock-wayland-e2e-%d.png" % os.getpid())
                check(line == e2e.BINARY_LINE, "the compositor's output shows no clock line (last %r)" % line)
                check(False, "%s (the output kept as %s)" % (problem, kept))
            shot = weston.screenshot(shots)
            line, dot = read_panel(shot) if shot is not None else (None, None)
            if line == e2e.BINARY_LINE:
                problem = window_problem(shot, dot, reference)
        print("wayland: the compositor's output shows the panel %r" % line)
        print("wayland: right above its 303x53 client area, the toolkit's %dx%d title bar with %r whole and a "
              "close button alone" % (reference.width, reference.height, e2e.TITLE))
        if os.environ.get("KELVOR_E2E_KEEP"):
            keep_picture(shot, "clock-wayland.png")
        log.flush()
        log.seek(0)
        lines = log.read().splitlines()
        check(lines.count(NOTICE) == 1, "the notice is not said once: %r" % lines)
        check(e2e.read(settings) == ON_TOP, "options.ini changed to %r" % e2e.read(settings))
        print("wayland: Always On Top unavailable and no centring, said once; options.ini keeps ALWAYS_ON_TOP=1")
    finally:
        if clock is not None:
            e2e.stop_process(clock)
        log.close()
        weston.stop()


def main():
    plugin = any(os.path.exists(os.path.join(d, "libqwayland-generic.so"))
                 for d in glob.glob("/usr/lib/*/qt6/plugins/platforms") + glob.glob("/usr/lib/qt6/plugins/platforms"))
    return e2e.script_main(__doc__, TOOLS, run, "clock-wayland-e2e-", (None if plugin else "qt6-wayland",),
                           programs=2)


if __name__ == "__main__":
    sys.exit(main())
