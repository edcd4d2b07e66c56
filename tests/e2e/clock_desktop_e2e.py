#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The clock on a desktop: at scale factors from 1 to 3 its panel fills its scaled place with dots and gaps of
whole pixels, all alike; under a window manager that frames it the window is centred frame and all, Shift+F10
opens its menu and Always On Top keeps the same window above the others; and a screen reader on the
accessibility bus finds the panel by name, reads the time and hears it change.

Usage: clock_desktop_e2e.py PATH-TO-kelvor-binary-clock
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import json
import math
import os
import shlex
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clock_e2e as e2e  # noqa: E402
from clock_e2e import Failure, check  # noqa: E402

TOOLS = e2e.TOOLS + ("openbox", "xwininfo", "dbus-daemon")
SCREEN = (1024, 768)
SPOKEN = "13:05:09, binary 01101 000101 001001"
SPOKEN_HEX = "13:05:09, hexadecimal 0D 05 09"


# At each scale factor: the dot and the gap between two dots, in device pixels. Whole factors scale the
# panel's 2-pixel dots and 1-pixel gaps as they are; the others take the largest whole-pixel sizes of one
# factor that fit the panel's scaled place.
SCALES = ((1, 2, 1), (1.25, 2, 1), (1.5, 3, 1), (1.75, 3, 2), (2, 4, 2), (2.5, 5, 2), (3, 6, 3))


def whole(value):
    """A length rounded to a whole pixel, halves up, as the panel's host rounds its edges."""
    return math.floor(value + 0.5)


def run_length(image, x, y, dx, dy, kinds):
    n = 0
    while 0 <= x < image.width and 0 <= y < image.height and e2e.kind(image.rgb(x, y)) in kinds:
        n, x, y = n + 1, x + dx, y + dy
    return n


def decode_scaled(image, factor, dot, gap):
    """The panel's line read from a screenshot of the window at a scale factor, or None while it does not
    show one; raises when it shows one drawn wrongly: a frame off its scaled place, dots or gaps of other
    sizes than `dot` and `gap`, or margins that differ by more than a pixel."""
    origin = e2e.first_dot(image)
    if origin is None:
        return None
    # The frame where the scaled layout puts the panel: at (6, 8), 292 by 28.
    left, top = whole(6 * factor), whole(8 * factor)
    right, bottom = whole(298 * factor) - 1, whole(36 * factor) - 1
    for x, y in ((left, top), (right, bottom), (left, bottom), ((left + right) // 2, top)):
        check(e2e.kind(image.rgb(x, y)) == "other", "at %s no frame at %d,%d" % (factor, x, y))
    for x, y in ((left - 1, top), (left, top - 1), (right + 1, bottom), (right, bottom + 1)):
        check(e2e.kind(image.rgb(x, y)) == "black", "at %s the frame spills to %d,%d" % (factor, x, y))
    measured = (run_length(image, origin[0], origin[1], 1, 0, ("lit", "unlit")),
                run_length(image, origin[0] + dot, origin[1], 1, 0, ("black",)))
    check(measured == (dot, gap), "at %s dot and gap are %r, not %r" % (factor, measured, (dot, gap)))
    cell = 5 * dot + 4 * gap
    char_gap = run_length(image, origin[0] + cell, origin[1], 1, 0, ("black",))
    line = ""
    for index in range(e2e.CELLS):
        rows = []
        for row in range(7):
            bits = 0
            for column in range(5):
                x = origin[0] + index * (cell + char_gap) + column * (dot + gap)
                y = origin[1] + row * (dot + gap)
                kinds = {e2e.kind(image.rgb(x + dx, y + dy)) for dx in range(dot) for dy in range(dot)}
                check(len(kinds) == 1 and kinds <= {"lit", "unlit"},
                      "at %s the dot at %d,%d is not a whole %d-pixel square: %r" % (factor, x, y, dot, kinds))
                if column < 4:
                    after = {e2e.kind(image.rgb(x + dot + dx, y)) for dx in range(gap)}
                    check(after == {"black"}, "at %s no %d-pixel gap after %d,%d" % (factor, gap, x, y))
                bits = bits * 2 + (1 if kinds == {"lit"} else 0)
            rows.append(bits)
        line += e2e.BY_ROWS.get(tuple(rows), "?")
    last = (origin[0] + e2e.CELLS * (cell + char_gap) - char_gap - 1, origin[1] + 7 * dot + 6 * gap - 1)
    margins = (origin[0] - left, right - last[0], origin[1] - top, bottom - last[1])
    check(abs(margins[0] - margins[1]) <= 1 and abs(margins[2] - margins[3]) <= 1,
          "at %s the margins are %r" % (factor, margins))
    return line, char_gap, margins


def scale_factors(binary, work, display):
    """From a real window's screenshot at each factor: the panel fills its scaled place with dots and gaps of
    whole pixels, all alike, the rounding left in the margins."""
    for factor, dot, gap in SCALES:
        directory = os.path.join(work, "scale-%s" % factor)
        os.makedirs(directory)
        clock = e2e.Clock(binary, directory, display, os.path.join(work, "home"), {"QT_SCALE_FACTOR": str(factor)})
        try:
            want = (e2e.CLIENT_SIZE[0] * factor, e2e.CLIENT_SIZE[1] * factor)
            deadline = time.monotonic() + 20
            while True:
                shot = clock.screenshot()
                sized = abs(shot.width - want[0]) <= 1 and abs(shot.height - want[1]) <= 1
                read = decode_scaled(shot, factor, dot, gap) if sized else None
                if (read is not None and read[0] == e2e.BINARY_LINE) or time.monotonic() > deadline:
                    break
                time.sleep(0.05)
            check(sized, "at %s the window is %dx%d" % (factor, shot.width, shot.height))
            check(read is not None and read[0] == e2e.BINARY_LINE, "at %s the panel shows %r" % (factor, read))
            print("scale factor %s: window %dx%d, dots %d px, gaps %d px, cells %d px apart, margins %r" %
                  (factor, shot.width, shot.height, dot, gap, read[1], read[2]))
        finally:
            clock.stop()


def framed_and_centred(binary, work, display):
    """Under openbox: the frame's middle is the screen's middle."""
    # openbox runs its start-up command once it manages windows; a window mapped before that may be missed
    # (never framed, never mapped), so the clock starts only then.
    ready = os.path.join(work, "openbox-ready")
    manager = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + shlex.quote(ready)],
                               env=e2e.x_env(display, os.path.join(work, "home")),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    directory = os.path.join(work, "framed")
    os.makedirs(directory)
    clock = None
    try:
        deadline = time.monotonic() + 30
        while not os.path.exists(ready):
            check(manager.poll() is None and time.monotonic() < deadline, "openbox did not start")
            time.sleep(0.05)
        clock = e2e.Clock(binary, directory, display, os.path.join(work, "home"))
        deadline = time.monotonic() + 10
        while True:
            extents = subprocess.run(["xprop", "-id", clock.window, "_NET_FRAME_EXTENTS"], env=clock.env,
                                     capture_output=True, text=True).stdout
            if "=" in extents or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        check("=" in extents, "openbox put no frame around the window: %r" % extents)
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        check(top > 0, "the frame has no title bar: %r" % extents)
        # The frame may settle a moment after it is drawn.
        deadline = time.monotonic() + 5
        while True:
            info = subprocess.run(["xwininfo", "-id", clock.window], env=clock.env, capture_output=True,
                                  text=True).stdout
            values = dict(line.strip().split(": ", 1) for line in info.splitlines() if ": " in line)
            x = int(values["Absolute upper-left X"]) - left
            y = int(values["Absolute upper-left Y"]) - top
            width = int(values["Width"]) + left + right
            height = int(values["Height"]) + top + bottom
            off = (2 * x + width - SCREEN[0], 2 * y + height - SCREEN[1])
            if max(abs(v) for v in off) <= 1 or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        check(max(abs(v) for v in off) <= 1,
              "the frame %dx%d at %d,%d is not centred on the %dx%d screen" % (width, height, x, y, *SCREEN))
        print("framed by openbox (%d,%d,%d,%d): frame %dx%d at %d,%d, centred" %
              (left, right, top, bottom, width, height, x, y))

        # Shift+F10 from the keyboard: the menu opens; its access key works; Escape would close it.
        clock.xdotool("windowactivate", "--sync", clock.window)
        clock.choose("h", ("key", "--window", clock.window, "shift+F10"))
        clock.wait_for_line(e2e.HEX_LINE, 10)
        print("Shift+F10 opened the menu; h chose the hexadecimal form")

        # Always On Top, on, off and on again: the window manager keeps it above, on the same window.
        window = clock.window
        for above in (True, False, True):
            clock.choose("t")
            deadline = time.monotonic() + 20
            while clock.stays_on_top() != above and time.monotonic() < deadline:
                time.sleep(0.05)
            check(clock.stays_on_top() == above, "Always On Top did not turn %s" % ("on" if above else "off"))
            check(clock.find_window() == window, "Always On Top made a new window for %s" % window)
        print("always on top: on, off, on, by openbox, on the same window %s" % window)
        clock.stop()

        # A session that offers Wayland too, with stay-on-top stored and no platform named: the clock takes
        # X11, whose window manager keeps it on top. (The Wayland socket named does not exist: had the clock
        # left the choice to Qt, Qt would have tried Wayland first and said so before falling back.)
        directory = os.path.join(work, "both")
        os.makedirs(directory)
        with open(os.path.join(directory, "options.ini"), "w") as f:
            f.write(e2e.STORED)
        clock = e2e.Clock(binary, directory, display, os.path.join(work, "home"),
                          {"QT_QPA_PLATFORM": "", "WAYLAND_DISPLAY": "kelvor-no-such-socket",
                           "XDG_SESSION_TYPE": "wayland"})
        deadline = time.monotonic() + 20
        while not clock.stays_on_top() and time.monotonic() < deadline:
            time.sleep(0.05)
        check(clock.stays_on_top(), "started beside Wayland, the clock is not on top")
        check("does not keep a window on top" not in clock.output(), "a notice where openbox keeps it on top")
        check("wl_display" not in clock.output(), "the clock tried Wayland first: %s" % clock.output())
        print("beside Wayland with stay-on-top stored: on X11, on top")
    finally:
        if clock is not None:
            clock.stop()
        e2e.stop_process(manager)


class SessionBus:
    """A D-Bus session bus of our own; the accessibility bus is started on it when first asked for."""

    def __init__(self, home):
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home})
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            e2e.stop_process(self.process)
            raise Failure("dbus-daemon gave no address")

    def stop(self):
        e2e.stop_process(self.process)


PROBE = r'''
import json, sys, time
import pyatspi
from gi.repository import GLib

def find_app():
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Kelvor Binary Clock":
                return app
        time.sleep(0.2)
    return None

def walk(node, found):
    for child in node:
        if child is None:
            continue
        found.append({"name": child.name, "description": child.description,
                      "showing": child.getState().contains(pyatspi.STATE_SHOWING)})
        walk(child, found)

app = find_app()
if app is None:
    print(json.dumps({"app": None})); sys.exit(0)
found = []
walk(app, found)
events = []
# Listens until both the new name and the new description were heard, or the deadline passes.
wanted = {"name": sys.argv[2], "description": sys.argv[3]}
def heard(event):
    events.append({"type": str(event.type), "name": event.source.name, "description": event.source.description})
    if all(any(e[key] == value for e in events) for key, value in wanted.items()):
        pyatspi.Registry.stop()
pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-description",
                                       "object:property-change:accessible-name")
print(json.dumps({"ready": True}), flush=True)
GLib.timeout_add(float(sys.argv[1]) * 1000, pyatspi.Registry.stop)
pyatspi.Registry.start()
print(json.dumps({"app": app.name, "objects": found, "events": events}), flush=True)
'''


def screen_reader(binary, work, display):
    home = os.path.join(work, "home")
    bus = SessionBus(home)
    directory = os.path.join(work, "a11y")
    os.makedirs(directory)
    clock = None
    probe = None
    try:
        accessible = {"DBUS_SESSION_BUS_ADDRESS": bus.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                      "QT_ACCESSIBILITY": "1"}
        clock = e2e.Clock(binary, directory, display, home, accessible)
        clock.wait_for_line(e2e.BINARY_LINE, 10)
        env = dict(e2e.x_env(display, home), **accessible)
        probe = subprocess.Popen([pyatspi_python(), "-c", PROBE, "30", "Hexadecimal clock", SPOKEN_HEX], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        ready = probe.stdout.readline()
        check(ready.strip(), "the probe found nothing: %s" % probe.stderr.read() if not ready.strip() else "")
        first = json.loads(ready)
        check(first.get("app", True) is not None, "no application named 'Kelvor Binary Clock' on the bus")
        # The time stands still: only a change of form changes what is read.
        clock.choose("h")
        out, err = probe.communicate(timeout=60)
        result = json.loads(out.strip().splitlines()[-1])
        objects = result["objects"]
        panels = [o for o in objects if o["name"] == "Binary clock"]
        check(len(panels) == 1, "no one panel named 'Binary clock' in %r" % objects)
        check(panels[0]["description"] == SPOKEN, "the panel reads %r" % panels[0]["description"])
        check(any(o["name"] == "13:05:09" for o in objects), "the numeric time is not in the tree: %r" % objects)
        events = result["events"]
        check(any(e["description"] == SPOKEN_HEX for e in events), "no description change heard: %r" % events)
        check(any(e["name"] == "Hexadecimal clock" for e in events), "no name change heard: %r" % events)
        print("screen reader: app %r, panel 'Binary clock' reads %r, then heard %r" %
              (result["app"], SPOKEN, SPOKEN_HEX))
    finally:
        if probe is not None and probe.poll() is None:
            e2e.stop_process(probe)
        if clock is not None:
            clock.stop()
        bus.stop()


def pyatspi_python():
    """An interpreter that has the accessibility bindings: this one, or the system's."""
    for python in (sys.executable, "/usr/bin/python3"):
        if os.path.exists(python) and subprocess.run([python, "-c", "import pyatspi"],
                                                     capture_output=True).returncode == 0:
            return python
    return None


def run(binary, work):
    os.makedirs(os.path.join(work, "home"))
    for phase in (scale_factors, screen_reader, framed_and_centred):
        server = e2e.XServer()
        try:
            phase(binary, work, server.display)
        finally:
            server.stop()


def main():
    return e2e.script_main(__doc__, TOOLS, run, "clock-desktop-e2e-",
                           ("python3-pyatspi" if pyatspi_python() is None else None,))


if __name__ == "__main__":
    sys.exit(main())
