#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Time from start to the first whole frame of two terminal clocks, on a pseudo-terminal of 80 by 24 of this
script's own: each is started in turn, its output read until the text that ends its first frame arrives,
then it is ended by its PID. Prints the median milliseconds of each, one per line: FIRST SECOND.

Usage: first-frame.py RUNS CORE_A PATTERN_A CORE_B PATTERN_B -- COMMAND_A... -- COMMAND_B...
PATTERN is a regular expression the first frame's output ends with (the numeric time, the date line).
"""

import fcntl
import os
import re
import select
import signal
import statistics
import struct
import sys
import termios
import time


def first_frame_ms(command, core, pattern):
    started = time.monotonic()
    pid, master = os.forkpty()
    if pid == 0:
        os.sched_setaffinity(0, {core})
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        os.execvpe(command[0], command, dict(os.environ, TERM="xterm-256color"))
    output = b""
    elapsed = None
    deadline = started + 10
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], deadline - time.monotonic())
            if not ready:
                break
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            output += chunk
            if pattern.search(output):
                elapsed = (time.monotonic() - started) * 1000
                break
    finally:
        os.kill(pid, signal.SIGTERM)
        # Drain, so that a program writing its last screen is not held up, then collect it.
        while True:
            ready, _, _ = select.select([master], [], [], 2)
            try:
                if not ready or not os.read(master, 65536):
                    break
            except OSError:
                break
        os.waitpid(pid, 0)
        os.close(master)
    if elapsed is None:
        raise SystemExit("first-frame: %r never showed %r" % (command, pattern.pattern))
    return elapsed


def main():
    args = sys.argv[1:]
    runs = int(args[0])
    core_a, pattern_a, core_b, pattern_b = int(args[1]), re.compile(args[2].encode()), int(args[3]), \
        re.compile(args[4].encode())
    rest = args[5:]
    first = rest.index("--")
    second = rest.index("--", first + 1)
    command_a, command_b = rest[first + 1:second], rest[second + 1:]
    a, b = [], []
    for _ in range(runs + 1):  # the first round warms the caches and is not counted
        a.append(first_frame_ms(command_a, core_a, pattern_a))
        b.append(first_frame_ms(command_b, core_b, pattern_b))
    print("%.2f %.2f" % (statistics.median(a[1:]), statistics.median(b[1:])))


if __name__ == "__main__":
    main()
