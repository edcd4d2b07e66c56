#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real clock in a real window: its own X server, a frozen wall clock, a fresh start-up directory.

Checks from the screen and the settings file: the window's size, the panel's dots decoded into the clock line,
the first-run options.ini, a choice from the context menu taking effect and being stored, and a restart
reading it back.

Usage: clock_e2e.py PATH-TO-kelvor-binary-clock
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FROZEN = "2026-01-01 13:05:09"
TITLE = "Kelvor Binary Clock v1.0"
CLIENT_SIZE = (303, 53)

# The panel at (6, 8) in the window: 1 pixel of frame and 3 of border space, then 19 cells 15 pixels apart,
# 5 by 7 dots of 2 by 2 pixels, 3 pixels apart.
FIRST_DOT = (6 + 4, 8 + 4)
CELL_PITCH = 15
DOT_PITCH = 3
CELLS = 19

# The 5x7 glyphs the clock face uses: one row value per dot row, the leftmost dot the highest of 5 bits.
GLYPHS = {
    "0": (0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E),
    "1": (0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E),
    "2": (0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F),
    "3": (0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E),
    "4": (0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02),
    "5": (0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E),
    "6": (0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E),
    "7": (0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08),
    "8": (0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E),
    "9": (0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C),
    ":": (0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00),
    "A": (0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11),
    "B": (0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E),
    "C": (0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E),
    "D": (0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C),
    "E": (0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F),
    "F": (0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10),
    " ": (0, 0, 0, 0, 0, 0, 0),
}
BY_ROWS = {rows: char for char, rows in GLYPHS.items()}

BINARY_LINE = "01101:000101:001001"
HEX_LINE = "     0D:05:09"
FIRST_RUN = "[GENERAL]\nMILITARY_FORMAT=1\nBINARY_FORMAT=1\nALWAYS_ON_TOP=0\nNUMERIC_TIME=1\n"
STORED = "[GENERAL]\nMILITARY_FORMAT=1\nBINARY_FORMAT=0\nALWAYS_ON_TOP=1\nNUMERIC_TIME=1\n"

TOOLS = ("Xvfb", "xdotool", "import", "xprop")
# libfaketime, loaded into the clock itself (the faketime wrapper would stand between us and the clock's PID).
FAKETIME_LIBS = (
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/faketime/libfaketime.so.1",
    "/usr/lib64/faketime/libfaketime.so.1",
)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Image:
    """A binary PPM (P6) as ImageMagick writes it."""

    def __init__(self, data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos : pos + 1].isspace():
                pos += 1
            if data[pos : pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end : end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("unexpected screenshot format %r" % fields[:1])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1 :]

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i : i + 3])


def kind(rgb):
    r, g, b = rgb
    if r < 64 and b < 64 and g >= 200:
        return "lit"
    if r < 64 and b < 64 and 96 <= g < 200:
        return "unlit"
    if r < 32 and g < 32 and b < 32:
        return "black"
    return "other"


def first_dot(image):
    """The top-left pixel of the panel's first dot: the first lit or unlit pixel, row by row."""
    for y in range(image.height):
        for x in range(image.width):
            if kind(image.rgb(x, y)) in ("lit", "unlit"):
                return (x, y)
    return None


def decode(image, scale=1, size=CLIENT_SIZE):
    """The 19 cells' characters, or None while the panel shows no clock line. At a scale, every dot must be a
    whole square of scale * 2 pixels, the dots scale * 3 pixels apart."""
    if (image.width, image.height) != size:
        return None
    origin = FIRST_DOT if scale == 1 and size == CLIENT_SIZE else first_dot(image)
    if origin is None:
        return None
    dot_size = 2 * scale
    line = ""
    for cell in range(CELLS):
        rows = []
        for row in range(7):
            bits = 0
            for column in range(5):
                x = origin[0] + (cell * CELL_PITCH + column * DOT_PITCH) * scale
                y = origin[1] + row * DOT_PITCH * scale
                if x + dot_size >= image.width or y + dot_size >= image.height:
                    return None
                dot = {kind(image.rgb(x + dx, y + dy)) for dx in range(dot_size) for dy in range(dot_size)}
                if len(dot) != 1 or not dot <= {"lit", "unlit"}:
                    return None
                # Between two dots, the panel's black.
                if column < 4 and {kind(image.rgb(x + dot_size + dx, y)) for dx in range(scale)} != {"black"}:
                    return None
                bits = bits * 2 + (1 if dot == {"lit"} else 0)
            rows.append(bits)
        char = BY_ROWS.get(tuple(rows))
        if char is None:
            return None
        line += char
    return line


class XServer:
    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.stop()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def stop(self):
        stop_process(self.process)


def stop_process(process):
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def x_env(display, home):
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "DISPLAY": display,
        "LANG": "C.UTF-8",
        "TZ": "UTC",
        "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
    }
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    return env


def faketime_lib():
    return next((lib for lib in FAKETIME_LIBS if os.path.exists(lib)), None)


class Clock:
    def __init__(self, binary, directory, display, home, extra_env=None):
        env = x_env(display, home)
        env.update(extra_env or {})
        env.setdefault("QT_QPA_PLATFORM", "xcb")
        if not env["QT_QPA_PLATFORM"]:
            del env["QT_QPA_PLATFORM"]  # the clock's own choice
        # As `faketime --exclude-monotonic -f FROZEN`: the wall clock stands still, Qt's timers run on.
        env["LD_PRELOAD"] = faketime_lib()
        env["FAKETIME"] = FROZEN
        env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"
        # A sanitized build is fine with libfaketime loaded before it.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        if "UBSAN_OPTIONS" in os.environ:
            env["UBSAN_OPTIONS"] = os.environ["UBSAN_OPTIONS"]
        # The system's D-Bus library keeps a buffer to the end of the process; leaks of our own still count.
        suppressions = os.path.join(home, "lsan.supp")
        with open(suppressions, "w") as f:
            f.write("leak:libdbus-1.so\n")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"), "suppressions=" + suppressions]))
        self.log = open(os.path.join(home, "clock-%d.log" % time.monotonic_ns()), "w+")
        self.process = subprocess.Popen(
            [binary],
            cwd=directory,
            env=env,
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )
        self.env = x_env(display, home)
        self.window = self.find_window()

    def find_window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure("the clock ended at start (status %s): %s" % (self.process.returncode, self.output()))
            # Only once it is mapped: a screenshot of a window not yet on the screen fails.
            found = subprocess.run(
                ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name",
                 "^%s$" % TITLE.replace(".", r"\.")],
                env=self.env,
                capture_output=True,
                text=True,
            )
            ids = found.stdout.split()
            if ids:
                return ids[0]
            time.sleep(0.1)
        raise Failure("no window named %r appeared" % TITLE)

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True)

    def geometry(self):
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window], env=self.env,
                               capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def stays_on_top(self):
        state = subprocess.run(["xprop", "-id", self.window, "_NET_WM_STATE"], env=self.env, capture_output=True,
                               text=True).stdout
        return "_NET_WM_STATE_ABOVE" in state

    def shown_windows(self):
        """Every window on the screen (a menu is one of its own, without a name)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=self.env,
                               capture_output=True, text=True)
        return set(found.stdout.split())

    def open_menu(self, *opening):
        """Runs the xdotool command that opens the context menu and waits until the menu is on the screen, so
        that the keys that follow go to it."""
        before = self.shown_windows()
        self.xdotool(*opening)
        deadline = time.monotonic() + 20
        while not self.shown_windows() - before:
            if time.monotonic() > deadline:
                raise Failure("the context menu did not open")
            time.sleep(0.05)
        return before

    def choose(self, access_key, opening=None):
        """Right-click on the panel (or run another command that opens the context menu) and choose an item
        by its access key; returns once the menu has closed again."""
        if opening is None:
            # Two right-clicks on one spot within the double-click time make a double click, which opens no
            # menu: each click goes 40 pixels from the one before.
            self.clicks = getattr(self, "clicks", 0) + 1
            opening = ("mousemove", "--window", self.window, str(60 + 40 * (self.clicks % 3)), "20", "click", "3")
        before = self.open_menu(*opening)
        self.xdotool("key", access_key)
        deadline = time.monotonic() + 20
        while self.process.poll() is None and self.shown_windows() - before:
            if time.monotonic() > deadline:
                raise Failure("the context menu did not close after %r" % access_key)
            time.sleep(0.05)

    def screenshot(self):
        shot = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.env, capture_output=True)
        if shot.returncode != 0:
            raise Failure("import failed: %s" % shot.stderr.decode(errors="replace"))
        return Image(shot.stdout)

    def wait_for_line(self, expected, seconds, scale=1, size=CLIENT_SIZE):
        """Polls the panel until it shows the expected line; returns every distinct line seen."""
        seen = []
        deadline = time.monotonic() + seconds
        while True:
            line = decode(self.screenshot(), scale, size)
            if line is not None and (not seen or seen[-1] != line):
                seen.append(line)
            if line is not None and line.rstrip() == expected:
                return seen
            if time.monotonic() >= deadline:
                raise Failure("panel shows %r, not %r" % (seen, expected))
            time.sleep(0.05)

    def stop(self):
        stop_process(self.process)
        self.log.close()


def x_shared_memory(pid):
    """The shared memory segments an X server gave a process for its pictures: memory files the server made
    (memfd) or System V segments, as the process maps them."""
    found = []
    with open("/proc/%d/maps" % pid) as f:
        for line in f:
            fields = line.split(None, 5)  # address, permissions, offset, device, inode, path
            path = fields[5].strip() if len(fields) > 5 else ""
            if fields[1].endswith("s") and (path.startswith("/memfd:") or path.startswith("/SYSV")):
                found.append(path)
    return found


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def wait_for_file(path, expected, when, seconds=20):
    """Waits until the file holds the expected text: a menu command runs just after its menu closes."""
    deadline = time.monotonic() + seconds
    while read(path) != expected:
        if time.monotonic() > deadline:
            raise Failure("%s options.ini is %r" % (when, read(path)))
        time.sleep(0.05)


def run(binary, work):
    home = os.path.join(work, "home")
    startup = os.path.join(work, "start here")
    os.makedirs(home)
    os.makedirs(startup)
    settings = os.path.join(startup, "options.ini")

    # Without a display the program says so and stops, before Qt is asked for anything.
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home}
    bare = subprocess.run([binary], cwd=startup, env=env, capture_output=True, text=True, timeout=30)
    check(bare.returncode == 1 and "no display" in bare.stderr, "without a display: %d %r" % (bare.returncode, bare.stderr))
    check(not os.path.exists(settings), "without a display the settings file was written")

    server = XServer()
    clocks = []
    try:
        clock = Clock(binary, startup, server.display, home)
        clocks.append(clock)
        shot = clock.screenshot()
        check((shot.width, shot.height) == CLIENT_SIZE, "window is %dx%d" % (shot.width, shot.height))
        seen = clock.wait_for_line(BINARY_LINE, 10)
        check(seen == [BINARY_LINE], "panel went through %r" % seen)
        print("first start: window %dx%d, panel %r" % (shot.width, shot.height, BINARY_LINE))

        check(os.path.exists(settings), "no options.ini in the start-up directory")
        check(read(settings) == FIRST_RUN, "first-run options.ini is %r" % read(settings))
        check(not os.path.exists(os.path.join(os.path.dirname(binary), "options.ini")), "written beside the program")

        # Its pictures go to the X server through the socket: the server hands it no shared memory.
        shared = x_shared_memory(clock.process.pid)
        check(not shared, "the clock maps the X server's shared memory: %r" % shared)

        # The frozen clock: still the same second a few ticks later.
        time.sleep(2.2)
        check(decode(clock.screenshot()) == BINARY_LINE, "the frozen time moved")

        clock.choose("h")
        chosen = time.monotonic()
        clock.wait_for_line(HEX_LINE, 10)
        print("hexadecimal form %.2f s after the choice" % (time.monotonic() - chosen))
        wait_for_file(settings, FIRST_RUN.replace("BINARY_FORMAT=1", "BINARY_FORMAT=0"), "after the choice")

        # Stay on top changes the window in place: the same window, in the same place. (Without a window
        # manager nothing keeps it on top; clock_desktop_e2e checks that under one.)
        place = clock.geometry()
        window = clock.window
        clock.choose("t")
        wait_for_file(settings, STORED, "after Always On Top")
        check(clock.find_window() == window, "Always On Top made a new window %s for %s" % (clock.find_window(), window))
        check(clock.geometry() == place, "the window moved from %r to %r" % (place, clock.geometry()))
        check(clock.wait_for_line(HEX_LINE, 10), "the panel is gone")
        print("always on top: the same window %s stays at %r" % (window, place))
        clock.stop()

        clock = Clock(binary, startup, server.display, home)
        clocks.append(clock)
        seen = clock.wait_for_line(HEX_LINE, 10)
        check([line.rstrip() for line in seen] == [HEX_LINE], "after restart the panel went through %r" % seen)
        check(clock.stays_on_top(), "after restart the window is not on top")
        check(read(settings) == STORED, "restart changed the file")
        print("restart: panel %r, on top" % HEX_LINE)

        # E&xit ends the program, normally.
        clock.choose("x")
        try:
            status = clock.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the clock did not end after Exit")
        check(status == 0, "the clock ended with status %d: %s" % (status, clock.output()))
        print("exit: status 0")
    finally:
        for clock in clocks:
            clock.stop()
        server.stop()


def script_main(doc, tools, run, prefix, extra_missing=(), programs=1):
    """The end-to-end scripts' shared entry: usage, a skip (77) when a tool is missing, a fresh work folder,
    and the run's verdict as the exit status. run gets the work folder after the `programs` paths given."""
    if len(sys.argv) != 1 + programs:
        print(doc.strip().splitlines()[-2], file=sys.stderr)
        return 2
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if faketime_lib() is None:
        missing.append("libfaketime")
    missing += [name for name in extra_missing if name]
    if missing:
        print("skipped: missing %s (scripts/install-deps installs them)" % ", ".join(missing))
        return 77
    paths = [os.path.abspath(path) for path in sys.argv[1:]]
    work = tempfile.mkdtemp(prefix=prefix)
    try:
        run(*paths, work)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("passed")
    return 0


def main():
    return script_main(__doc__, TOOLS, run, "clock-e2e-")


if __name__ == "__main__":
    sys.exit(main())
