#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real program in each shipped language: --help and the command line's errors (no Qt), the window's
title under its own X server, and the terminal clock's hint in a tmux of the test's own. C, English and
languages not shipped get the English texts exactly.

Usage: clock_languages_e2e.py PATH-TO-kelvor-binary-clock
Exit status: 0 passed, 1 failed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clock_e2e as e2e  # noqa: E402
from clock_e2e import Failure  # noqa: E402

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LANGUAGES = {"de": "de_DE.UTF-8", "fr": "fr_FR.UTF-8", "es": "es_ES.UTF-8", "ja": "ja_JP.UTF-8"}
ENGLISH = ("C", "C.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "pt_BR.UTF-8", "")


def catalogue(language):
    """(context, source) -> translation of a language's catalogue."""
    path = os.path.join(SOURCE_DIR, "clock", "translations", "kelvor-binary-clock_%s.ts" % language)
    texts = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            texts[(context.findtext("name"), message.findtext("source"))] = message.findtext("translation")
    return texts


def bare_env(work, lang, **extra):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "LANG": lang}
    env.update(extra)
    return env


def wait_for(what, seconds, probe):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("waited %s s for %s" % (seconds, what))
        time.sleep(0.05)


def check_command_line(binary, work):
    english = catalogue("de")  # any catalogue: its sources are the English texts
    usage = next(source for (context, source) in english if context == "Help")
    unknown = "kelvor-binary-clock: %s\n" % "unknown option '%1' (try --help)".replace("%1", "--bogus")
    for lang in ENGLISH:
        done = subprocess.run([binary, "--help"], env=bare_env(work, lang), capture_output=True, text=True)
        if done.stdout != usage:
            raise Failure("LANG=%s: --help is not the English text:\n%s" % (lang, done.stdout))
        done = subprocess.run([binary, "--bogus"], env=bare_env(work, lang), capture_output=True, text=True)
        if done.stderr != unknown:
            raise Failure("LANG=%s: --bogus says %r" % (lang, done.stderr))
    for language, lang in LANGUAGES.items():
        texts = catalogue(language)
        for env in (bare_env(work, lang), bare_env(work, "C", LC_MESSAGES=lang), bare_env(work, "C", LC_ALL=lang)):
            done = subprocess.run([binary, "--help"], env=env, capture_output=True, text=True)
            if done.returncode != 0 or done.stdout != texts[("Help", usage)]:
                raise Failure("%s: --help is not translated:\n%s" % (lang, done.stdout))
        done = subprocess.run([binary, "--bogus"], env=bare_env(work, lang), capture_output=True, text=True)
        wanted = "kelvor-binary-clock: %s\n" % texts[("Program", "unknown option '%1' (try --help)")].replace("%1", "--bogus")
        if done.returncode != 2 or done.stderr != wanted:
            raise Failure("%s: --bogus says %r, not %r" % (lang, done.stderr, wanted))


def check_window_titles(binary, work):
    server = e2e.XServer()
    try:
        for language in ("de", "ja", None):
            title = "Kelvor Binary Clock v1.0"
            lang = "C.UTF-8"
            if language:
                title = catalogue(language)[("Tfrm_main", "Kelvor Binary Clock v%1")].replace("%1", "1.0")
                lang = LANGUAGES[language]
            # Qt's libraries keep caches to the end of the process; the window is only looked at here.
            env = bare_env(work, lang, DISPLAY=server.display, ASAN_OPTIONS="detect_leaks=0")
            clock = subprocess.Popen([binary, "--settings", os.path.join(work, "options-%s.ini" % language)],
                                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                # --sync waits for the window itself; the timeout only bounds a clock that never shows one.
                found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                        "^%s$" % title], env=env, capture_output=True, text=True, timeout=60)
                if found.returncode != 0 or not found.stdout.strip():
                    raise Failure("%s: no window titled %r" % (lang, title))
            finally:
                e2e.stop_process(clock)
    finally:
        server.stop()


def check_terminal_hint(binary, work):
    socket = "kelvor-languages-e2e-%d" % os.getpid()
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": work, "TERM": "xterm-256color",
           "TMUX_TMPDIR": work, "LANG": "C.UTF-8"}

    def tmux(*args):
        done = subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args], env=env, capture_output=True,
                              text=True)
        if done.returncode != 0:
            raise Failure("tmux %s: %s" % (" ".join(args), done.stderr.strip()))
        return done.stdout

    hint = catalogue("de")[("TerminalClock", "Always On Top has no meaning in a terminal.")]
    command = "env -u DISPLAY LANG=de_DE.UTF-8 ASAN_OPTIONS=detect_leaks=0 '%s' --terminal --settings '%s'" % (
        binary, os.path.join(work, "terminal.ini"))
    tmux("new-session", "-d", "-s", "e2e", "-x", "100", "-y", "24", command)
    try:
        pane = "e2e:0"
        wait_for("the terminal clock", 30, lambda: "█" in tmux("capture-pane", "-p", "-t", pane)
                 or "▀" in tmux("capture-pane", "-p", "-t", pane) or "▄" in tmux("capture-pane", "-p", "-t", pane))
        tmux("send-keys", "-t", pane, "t")
        wait_for("the German hint", 30, lambda: hint in tmux("capture-pane", "-p", "-t", pane))
        tmux("send-keys", "-t", pane, "x")
    finally:
        subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", "kill-server"], env=env, capture_output=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="clock-languages-")
    skipped = []
    try:
        check_command_line(binary, work)
        if shutil.which("Xvfb") and shutil.which("xdotool"):
            check_window_titles(binary, work)
        else:
            skipped.append("window titles (no Xvfb or xdotool)")
        if shutil.which("tmux"):
            check_terminal_hint(binary, work)
        else:
            skipped.append("terminal hint (no tmux)")
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("passed" + ("; skipped: " + ", ".join(skipped) if skipped else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
