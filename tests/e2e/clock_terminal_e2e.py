#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The clock in a terminal: run with --terminal in a tmux of the test's own, without a display, with the wall
clock frozen. The face is decoded dot by dot from `tmux capture-pane -e`; keys h and 2 change it and the
settings file; t, a, a resize and a too-small terminal say what they should; q, Ctrl-C, SIGTERM and SIGHUP
end it and leave the terminal as it was (main screen, cursor shown).

Usage: clock_terminal_e2e.py PATH-TO-kelvor-binary-clock
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""

import os
import re
import signal
import subprocess
import sys
import time
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clock_e2e as e2e  # noqa: E402
from clock_e2e import Failure, check  # noqa: E402

# The quarters (1 top left, 2 top right, 4 bottom left, 8 bottom right) each block character covers.
BLOCKS = {" ": 0, "\u2598": 1, "\u259D": 2, "\u2580": 3, "\u2596": 4, "\u258C": 5, "\u259E": 6, "\u259B": 7,
          "\u2597": 8, "\u259A": 9, "\u2590": 10, "\u259C": 11, "\u2584": 12, "\u2599": 13, "\u259F": 14,
          "\u2588": 15}
BASIC = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205), (0, 205, 205),
         (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0), (255, 255, 0), (92, 92, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]
FACE_COLUMNS = 57
FACE_LINES = 4
SECOND_START = "\x1b[0m"


def palette(index):
    if index < 16:
        return BASIC[index]
    if index < 232:
        index -= 16
        levels = (0, 95, 135, 175, 215, 255)
        return (levels[index // 36], levels[index // 6 % 6], levels[index % 6])
    grey = 8 + 10 * (index - 232)
    return (grey, grey, grey)


def cells(line):
    """(character, foreground, background) for every cell of a captured line; colours as RGB or None."""
    out = []
    fg = bg = None
    i = 0
    while i < len(line):
        if line.startswith("\x1b[", i):
            end = line.index("m", i)
            params = [int(p) if p else 0 for p in line[i + 2 : end].split(";")]
            j = 0
            while j < len(params):
                p = params[j]
                if p == 0:
                    fg = bg = None
                elif p in (38, 48) and params[j + 1] == 5:
                    color = palette(params[j + 2])
                    fg, bg = (color, bg) if p == 38 else (fg, color)
                    j += 2
                elif p in (38, 48) and params[j + 1] == 2:
                    color = tuple(params[j + 2 : j + 5])
                    fg, bg = (color, bg) if p == 38 else (fg, color)
                    j += 4
                elif p == 39:
                    fg = None
                elif p == 49:
                    bg = None
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = BASIC[p - 30 if p < 90 else p - 90 + 8]
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    bg = BASIC[p - 40 if p < 100 else p - 100 + 8]
                j += 1
            i = end + 1
            continue
        out.append((line[i], fg, bg))
        i += 1
    return out


def dot_kind(rgb):
    return e2e.kind(rgb) if rgb is not None else "none"


def decode_face(text):
    """The clock line the pane's face shows, and the rest of the pane's text below it; None when none."""
    lines = [cells(line) for line in text.split("\n")]
    for top, row in enumerate(lines):
        left = next((x for x, (_, fg, bg) in enumerate(row) if dot_kind(bg) in ("lit", "unlit")
                     or (row[x][0] != " " and dot_kind(fg) in ("lit", "unlit"))), None)
        if left is not None:
            break
    else:
        return None, ""
    if top + FACE_LINES > len(lines):
        return None, ""

    def dot(column, row):
        line = lines[top + row // 2]
        x = left + column // 2
        if x >= len(line):
            return "none"
        char, fg, bg = line[x]
        mask = BLOCKS.get(char)
        if mask is None:
            return "none"
        quarter = (1 if column % 2 == 0 else 2) * (1 if row % 2 == 0 else 4)
        return dot_kind(fg if mask & quarter else bg)

    line = ""
    for cell in range(e2e.CELLS):
        rows = []
        for row in range(7):
            bits = 0
            for column in range(5):
                kind = dot(cell * 6 + column, row)
                if kind not in ("lit", "unlit"):
                    return None, ""
                bits = bits * 2 + (kind == "lit")
            rows.append(bits)
        char = e2e.BY_ROWS.get(tuple(rows))
        if char is None:
            return None, ""
        line += char
    below = "\n".join("".join(c for c, _, _ in row) for row in lines[top + FACE_LINES :])
    return line.rstrip(), below


class Tmux:
    def __init__(self, work):
        self.socket = "kelvor-clock-e2e-%d" % os.getpid()
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "TERM": "xterm-256color",
                    "TMUX_TMPDIR": work, "LANG": "C.UTF-8"}
        self.started = False

    def __call__(self, *args, check=True):
        done = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args], env=self.env,
                              capture_output=True, text=True)
        if check and done.returncode != 0:
            raise Failure("tmux %s: %s" % (" ".join(args), done.stderr.strip()))
        return done.stdout

    def start(self, name, directory, command):
        if not self.started:
            self("new-session", "-d", "-s", "e2e", "-x", "80", "-y", "24", "-c", directory, command)
            self("rename-window", "-t", "e2e:0", name)
            self.started = True
        else:
            self("new-window", "-d", "-t", "e2e", "-n", name, "-c", directory, command)
        return "e2e:" + name

    def stop(self):
        if self.started:
            self("kill-server", check=False)


def clock_command(binary, extra=(), args="--terminal"):
    """The clock without a display, on a frozen wall clock (libfaketime, as the window test does)."""
    env = {"LD_PRELOAD": e2e.faketime_lib(), "FAKETIME": e2e.FROZEN, "FAKETIME_DONT_FAKE_MONOTONIC": "1",
           "TZ": "UTC", "LANG": "C.UTF-8", "ASAN_OPTIONS": "verify_asan_link_order=0:detect_leaks=0"}
    env.update(extra)
    settings = " ".join("%s='%s'" % item for item in env.items())
    # printf first: the shell's own screen, which the clock must give back; the shell stays to be looked at.
    return "printf 'before the clock\\n'; env -u DISPLAY -u WAYLAND_DISPLAY %s '%s' %s; echo \"status $?\"; exec sleep 60" % (
        settings, binary, args)


def cells_wide(text):
    """Terminal columns of a text: two for East Asian wide characters."""
    return sum(2 if unicodedata.east_asian_width(c) in ("W", "F") else 1 for c in text)


def dead_pid():
    """The number of a process that has ended: one started here and waited for."""
    child = subprocess.Popen(["true"])
    child.wait()
    return child.pid


def wait_for(what, seconds, probe):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("waited %s s for %s" % (seconds, what))
        time.sleep(0.05)


def run(binary, work):
    startup = os.path.join(work, "start here")
    os.makedirs(startup)
    settings = os.path.join(startup, "options.ini")
    # What a clock killed while writing leaves: the temporary file of a writer that is gone.
    stale = os.path.join(startup, ".options.ini.%d-x7qk2az9.tmp" % dead_pid())
    with open(stale, "w") as f:
        f.write("[GENERAL]\n")
    tmux = Tmux(work)
    try:
        pane = tmux.start("clock", startup, clock_command(binary))

        def face():
            line, below = decode_face(tmux("capture-pane", "-p", "-e", "-t", pane))
            return (line, below) if line is not None else None

        line, below = wait_for("the binary face", 10, lambda: (lambda f: f if f and f[0] == e2e.BINARY_LINE else None)(face()))
        check("13:05:09" in below, "no numeric time under the panel: %r" % below)
        check(e2e.read(settings) == e2e.FIRST_RUN, "first-run options.ini is %r" % e2e.read(settings))
        check(not os.path.exists(stale), "the stale temporary settings file is still there")
        print("terminal: face %r with 13:05:09 under it, in 80 columns; the stale temporary file gone" % line)

        # Without a display, and without Qt's window-system plugin.
        pid = int(tmux("display-message", "-p", "-t", pane, "#{pane_pid}").strip())
        clock_pid = next((int(p) for p in subprocess.run(["pgrep", "-P", str(pid)], capture_output=True,
                                                         text=True).stdout.split()), pid)
        with open("/proc/%d/maps" % clock_pid) as f:
            maps = f.read()
        check("kelvor-binary-clock" in maps or "kelvor" in open("/proc/%d/cmdline" % clock_pid).read(),
              "pid %d is not the clock" % clock_pid)
        check("/platforms/" not in maps, "a Qt platform plugin is loaded")
        check("libQt6" not in maps, "the terminal clock loaded Qt")

        tmux("send-keys", "-t", pane, "h")
        wait_for("the hexadecimal face", 5, lambda: (face() or ("",))[0] == e2e.HEX_LINE)
        check(e2e.read(settings) == e2e.FIRST_RUN.replace("BINARY_FORMAT=1", "BINARY_FORMAT=0"),
              "after h options.ini is %r" % e2e.read(settings))
        tmux("send-keys", "-t", pane, "2")
        wait_for("the 12-hour face", 5, lambda: (face() or ("",))[0] == "     01:05:09")
        check(e2e.read(settings) == e2e.FIRST_RUN.replace("BINARY_FORMAT=1", "BINARY_FORMAT=0").replace(
            "MILITARY_FORMAT=1", "MILITARY_FORMAT=0"), "after 2 options.ini is %r" % e2e.read(settings))
        print("keys h and 2: face '     01:05:09', options.ini stored both")

        plain = lambda: tmux("capture-pane", "-p", "-t", pane)  # noqa: E731
        tmux("send-keys", "-t", pane, "t")
        wait_for("the stay-on-top note", 5, lambda: "no meaning in a terminal" in plain())
        tmux("send-keys", "-t", pane, "a")
        wait_for("the about text", 5, lambda: "Kelvor Binary Clock v1.0" in plain())
        tmux("send-keys", "-t", pane, "Space")
        wait_for("the face after the about text", 5, lambda: (face() or ("",))[0] == "     01:05:09")

        tmux("resize-window", "-t", pane, "-x", "40", "-y", "10")
        small = wait_for("the too-small line", 5, lambda: [l for l in plain().splitlines() if "small" in l])
        check(len([l for l in plain().splitlines() if l.strip()]) == 1, "more than one line when too small")
        tmux("resize-window", "-t", pane, "-x", "80", "-y", "24")
        wait_for("the face after the resize", 5, lambda: (face() or ("",))[0] == "     01:05:09")
        print("t, a, resize: %r, then the face again" % small[0].strip())

        state = tmux("display-message", "-p", "-t", pane, "#{alternate_on} #{cursor_flag}").split()
        check(state == ["1", "0"], "while running: alternate screen and cursor flags %r" % state)

        # Each way out leaves the shell's screen as it was, the cursor shown.
        ways = [("q", lambda p: tmux("send-keys", "-t", p, "q"), 0),
                ("Ctrl-C", lambda p: tmux("send-keys", "-t", p, "C-c"), 128 + signal.SIGINT),
                ("SIGTERM", lambda p: os.kill(clock_pid_of(p), signal.SIGTERM), 128 + signal.SIGTERM),
                ("SIGHUP", lambda p: os.kill(clock_pid_of(p), signal.SIGHUP), 128 + signal.SIGHUP)]

        def clock_pid_of(p):
            shell = int(tmux("display-message", "-p", "-t", p, "#{pane_pid}").strip())
            children = subprocess.run(["pgrep", "-P", str(shell)], capture_output=True, text=True).stdout.split()
            return int(children[0]) if children else shell

        for number, (name, leave, status) in enumerate(ways):
            target = pane if number == 0 else tmux.start("way%d" % number, startup, clock_command(binary))
            wait_for("the face before %s" % name, 10, lambda: decode_face(
                tmux("capture-pane", "-p", "-e", "-t", target))[0] == "     01:05:09")
            leave(target)
            text = wait_for("the end after %s" % name, 10, lambda: (lambda t: t if "status" in t else None)(
                tmux("capture-pane", "-p", "-t", target)))
            check(re.search(r"status %d\b" % status, text), "after %s: %r" % (name, text.strip()))
            # With the history: shrinking the terminal pushes the shell's top lines into it.
            shell = tmux("capture-pane", "-p", "-S", "-", "-t", target)
            check(re.match(r"\s*before the clock\n\s*status", shell),
                  "after %s the shell's screen is not as it was: %r" % (name, shell))
            state = tmux("display-message", "-p", "-t", target, "#{alternate_on} #{cursor_flag}").split()
            check(state == ["0", "1"], "after %s: alternate screen and cursor flags %r" % (name, state))
            print("%s: status %d, main screen back, cursor shown" % (name, status))

        terminal_kinds(tmux, binary, work)
    finally:
        tmux.stop()


def terminal_kinds(tmux, binary, work):
    """A terminal that cannot move its cursor, one without colour, a large one, and wide label characters."""
    plain = lambda p: tmux("capture-pane", "-p", "-t", p)  # noqa: E731
    ended = lambda p: (lambda t: t if "status" in t else None)(plain(p))  # noqa: E731

    for number, term in enumerate(["dumb", None]):
        directory = os.path.join(work, "dumb%d" % number)
        os.makedirs(directory)
        unset = "TERM=dumb" if term else "TERM="
        pane = tmux.start("dumb%d" % number, directory, clock_command(binary, {"TERM": term or ""}))
        text = wait_for("the refusal with %s" % unset, 10, lambda: ended(pane))
        check("cannot move its cursor" in text and re.search(r"status 1\b", text), "with %s: %r" % (unset, text))
        check(not os.path.exists(os.path.join(directory, "options.ini")), "with %s options.ini was written" % unset)
        raw = tmux("capture-pane", "-p", "-e", "-t", pane)
        check("\x1b[?1049" not in raw, "with %s the alternate screen was entered" % unset)
    print("TERM=dumb and no TERM: refused in one line, status 1")

    directory = os.path.join(work, "nocolor")
    os.makedirs(directory)
    pane = tmux.start("nocolor", directory, clock_command(binary, {"NO_COLOR": "1", "COLORTERM": "truecolor"}))
    text = wait_for("the face without colour", 10, lambda: (lambda t: t if "\u258C" in t else None)(
        tmux("capture-pane", "-p", "-e", "-t", pane)))
    check(not re.search(r"\x1b\[[0-9;]*(3[0-9]|4[0-9]|38;|48;)", text), "NO_COLOR still has colours: %r" % text)
    print("NO_COLOR: the face drawn by shape alone")

    # 170 columns and 16 lines: the face at three times its dots (170 by 11), the numeric time under it.
    tmux("resize-window", "-t", "e2e:clock", "-x", "170", "-y", "16", check=False)
    directory = os.path.join(work, "large")
    os.makedirs(directory)
    pane = tmux.start("large", directory, clock_command(binary))
    tmux("resize-window", "-t", pane, "-x", "170", "-y", "16")

    def face_size():
        """Lines and columns of the face: the cells that show a dot's colour."""
        spans = []
        for line in tmux("capture-pane", "-p", "-e", "-t", pane).split("\n"):
            xs = [x for x, (char, fg, bg) in enumerate(cells(line)) if dot_kind(bg) in ("lit", "unlit")
                  or (char.strip() and dot_kind(fg) in ("lit", "unlit"))]
            if xs:
                spans.append(xs[-1] - xs[0] + 1)
        return (len(spans), max(spans)) if spans else None
    wait_for("the face at zoom 3", 10, lambda: face_size() in ((11, 170), (11, 169)))
    tmux("resize-window", "-t", pane, "-x", "120", "-y", "16")
    wait_for("the face at zoom 2 after the resize", 10, lambda: face_size() in ((7, 113), (7, 112)))
    print("170x16: the face at zoom 3; resized to 120 columns, zoom 2")

    # The 12-hour label of ja_JP is wider than its characters: centred by its columns.
    directory = os.path.join(work, "ja")
    os.makedirs(directory)
    with open(os.path.join(directory, "options.ini"), "w") as f:
        f.write(e2e.FIRST_RUN.replace("MILITARY_FORMAT=1", "MILITARY_FORMAT=0"))
    pane = tmux.start("ja", directory, clock_command(binary, {"LANG": "ja_JP.UTF-8"}))
    tmux("resize-window", "-t", pane, "-x", "80", "-y", "24")
    label = wait_for("the Japanese label", 10, lambda: next(
        (l for l in plain(pane).splitlines() if "05\u5206" in l), None))
    left = len(label) - len(label.lstrip())
    right = 80 - cells_wide(label.rstrip())
    check(cells_wide(label.strip()) > len(label.strip()), "no wide characters in %r" % label)
    check(abs(left - right) <= 1, "label %r: %d columns left of it, %d right" % (label, left, right))
    print("ja_JP: %r centred, %d and %d columns beside it" % (label.strip(), left, right))


def main():
    return e2e.script_main(__doc__, ("tmux", "pgrep"), run, "clock-terminal-e2e-")


if __name__ == "__main__":
    sys.exit(main())
