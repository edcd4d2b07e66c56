#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian packages as a user gets them: built from a scratch copy of the tree with dpkg-buildpackage,
checked by lintian, every .deb unpacked into one scratch root (dpkg -x), and from there: lcdscreen renders
what the build tree's lcdscreen renders, the terminal clock shows its face in a tmux of the test's own, the
examples build against the unpacked -dev package, the Designer plugin loads, and every file that the package
build's `cmake --install` put down is in exactly one package.

Usage: deb_packages.py SOURCE_DIR WORK_DIR LCDSCREEN PNG_SAME DESIGNER_TESTS CXX GENERATOR SANITIZE
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing, a sanitizer build, inside a package build).
"""

import glob
import os
import shutil
import subprocess
import sys

SOURCE_DIR, WORK_DIR, LCDSCREEN, PNG_SAME, DESIGNER_TESTS, CXX, GENERATOR, SANITIZE = sys.argv[1:9]
# The end-to-end helpers are read from the source tree, which this test leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(SOURCE_DIR, "tests", "e2e"))
import clock_e2e as e2e  # noqa: E402
import clock_terminal_e2e as terminal  # noqa: E402
from clock_e2e import Failure, check  # noqa: E402

TOOLS = ("dpkg-buildpackage", "dh", "lintian", "dpkg-deb", "dpkg-architecture", "tmux", "pgrep", "pkg-config")
# The same setup as the lcd-png example draws.
SETUP = ["--set", "NoOfChars=16", "--set", "NoOfLines=2", "--set", "PixelShape=psRound", "--set", "Color=clBlack",
         "--set", "PixelOn=clLime", "--set", "PixelOff=$00003000", "--set", "SpecialEffects=[spInverse]",
         "--line", "Kelvor LCD", "--line", "\\x0ainverse\\x0b text"]
EVENTS = "7"


def run(*args, log=None, **kwargs):
    """Runs a command; its output goes to LOG when given. Raises Failure when it fails."""
    if log:
        with open(log, "w") as out:
            done = subprocess.run(args, stdout=out, stderr=subprocess.STDOUT, text=True, **kwargs)
    else:
        done = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        shown = "see %s" % log if log else (done.stdout + done.stderr).strip()[-3000:]
        raise Failure("%s failed (%d): %s" % (" ".join(args), done.returncode, shown))
    return done.stdout


def copy_tree(source, target):
    """The tree's files as git knows them (committed or not, ignored ones left out), or all but build folders."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, text=True)
    if listed.returncode == 0:
        for name in listed.stdout.split("\0"):
            path = os.path.join(source, name)
            if name and os.path.lexists(path):
                os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
                shutil.copy2(path, os.path.join(target, name), follow_symlinks=False)
    else:
        shutil.copytree(source, target, symlinks=True,
                        ignore=lambda d, names: [n for n in names if n.startswith("build") or n == ".git"]
                        if d == source else [])


def contents(deb):
    """The files and links a .deb holds, as absolute paths."""
    paths = set()
    for line in run("dpkg-deb", "-c", deb).splitlines():
        fields = line.split(None, 5)
        if fields[0].startswith("d"):
            continue
        paths.add(fields[5].split(" -> ")[0][1:])
    return paths


def build_and_lint(src):
    parallel = min(len(os.sched_getaffinity(0)), 8)
    env = dict(os.environ, DEB_BUILD_OPTIONS="nocheck parallel=%d" % parallel)
    run("dpkg-buildpackage", "-us", "-uc", "-b", cwd=src, env=env, log=os.path.join(WORK_DIR, "build.log"))
    changes = glob.glob(os.path.join(WORK_DIR, "*.changes"))
    check(len(changes) == 1, "changes files: %r" % changes)
    lintian = subprocess.run(["lintian", "--fail-on", "error,warning", changes[0]], capture_output=True, text=True)
    tags = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:")]
    check(lintian.returncode == 0 and not tags, "lintian (%d):\n%s" % (lintian.returncode,
                                                                      "\n".join(tags) or lintian.stderr))
    debs = sorted(glob.glob(os.path.join(WORK_DIR, "*.deb")))
    print("built %d packages, lintian clean" % len(debs))
    return debs


def check_files(src, debs):
    """Every file of the package build's install is in exactly one package, or listed as not installed."""
    manifests = glob.glob(os.path.join(src, "obj-*", "install_manifest.txt"))
    check(len(manifests) == 1, "install manifests: %r" % manifests)
    with open(manifests[0]) as f:
        installed = [line.strip()[1:] for line in f if line.strip()]
    check(installed, "the install manifest is empty")
    with open(os.path.join(src, "debian", "not-installed")) as f:
        left_out = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    held = {os.path.basename(deb): contents(deb) for deb in debs if "-dbgsym_" not in deb}
    problems = []
    for path in installed:
        # dh_compress adds .gz to manual pages and to long documents.
        owners = [deb for deb, paths in held.items() if "/" + path in paths or "/" + path + ".gz" in paths]
        expected = 0 if path in left_out else 1
        if len(owners) != expected:
            problems.append("%s is in %d packages %r" % (path, len(owners), owners))
    check(not problems, "\n".join(problems))
    print("%d installed files, each in one package (%d left out on purpose)" % (len(installed), len(left_out)))


def check_lcdscreen(root, env):
    tool = os.path.join(root, "usr", "bin", "lcdscreen")
    for name, args in (("still", ["render"]), ("played", ["play", "--script", os.path.join(
            SOURCE_DIR, "tests", "package", "marquee.txt"), "--events", EVENTS])):
        ours, theirs = (os.path.join(WORK_DIR, "%s-%s.png" % (name, who)) for who in ("package", "tree"))
        run(tool, *args, *SETUP, "--output", ours, env=env)
        run(LCDSCREEN, *args, *SETUP, "--output", theirs)
        run(PNG_SAME, theirs, ours)
    # The examples that --help and the man page name are where they say.
    example = next(word for line in run(tool, "lint", "--help", env=env).splitlines() for word in line.split()
                   if word.startswith("/") and "/examples/" in word)
    check(example.startswith("/usr/share/doc/lcdscreen/examples/"), "lint --help names %s" % example)
    installed = os.path.join(root, example[1:])
    check(os.path.isfile(installed), "the example %s is not in the package" % example)
    run(tool, "lint", "--script", installed, env=env)
    page = subprocess.run(["zcat", os.path.join(root, "usr/share/man/man1/lcdscreen.1.gz")], capture_output=True,
                          text=True).stdout
    check("/usr/share/doc/lcdscreen/examples/" in page and "source tree" not in page,
          "the man page does not name the installed examples")
    print("lcdscreen from the package: the build tree's pictures; its examples at %s" % os.path.dirname(example))


def check_terminal_clock(root, libdir):
    startup = os.path.join(WORK_DIR, "clock-start")
    os.makedirs(startup)
    clock = os.path.join(root, "usr", "bin", "kelvor-binary-clock")
    settings = {"LD_LIBRARY_PATH": libdir, "LD_PRELOAD": e2e.faketime_lib(), "FAKETIME": e2e.FROZEN,
                "FAKETIME_DONT_FAKE_MONOTONIC": "1", "TZ": "UTC", "LANG": "C.UTF-8"}
    command = "env -u DISPLAY -u WAYLAND_DISPLAY %s '%s' --terminal; exec sleep 60" % (
        " ".join("%s='%s'" % item for item in settings.items()), clock)
    tmux = terminal.Tmux(WORK_DIR)
    try:
        pane = tmux.start("clock", startup, command)

        def face():
            line, below = terminal.decode_face(tmux("capture-pane", "-p", "-e", "-t", pane))
            return (line, below) if line == e2e.BINARY_LINE else None

        line, below = terminal.wait_for("the binary face", 10, face)
        check("13:05:09" in below, "no numeric time under the panel: %r" % below)
        # The libraries it loaded are the packages', not the build tree's or the system's.
        shell = tmux("display-message", "-p", "-t", pane, "#{pane_pid}").strip()
        pid = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True).stdout.split()
        with open("/proc/%s/maps" % (pid[0] if pid else shell)) as f:
            ours = {entry.split()[-1] for entry in f if "libkelvor" in entry}
        check(all(path.startswith(root) for path in ours), "the clock loaded %r" % sorted(ours))
        tmux("send-keys", "-t", pane, "q")
    finally:
        tmux.stop()
    print("the packaged terminal clock shows %r with 13:05:09 under it" % line)


def check_examples(root, libdir, env):
    prefix = os.path.join(root, "usr")
    for example in ("lcd-png", "marquee-window"):
        binary_dir = os.path.join(WORK_DIR, "examples", example)
        run("cmake", "-S", os.path.join(SOURCE_DIR, "examples", example), "-B", binary_dir, "-G", GENERATOR,
            "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_PREFIX_PATH=" + prefix, "-DCMAKE_CXX_COMPILER=" + CXX)
        run("cmake", "--build", binary_dir)
        with open(os.path.join(binary_dir, "CMakeCache.txt")) as f:
            found = [line.strip() for line in f if line.startswith("KelvorLCD_DIR:")]
        check(found and found[0].split("=", 1)[1].startswith(root), "the example found %r" % found)
    pc_env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"))
    pc_flags = run("pkg-config", "--cflags", "--libs", "kelvor-lcd", "libpng", env=pc_env).split()
    pc_program = os.path.join(WORK_DIR, "examples", "lcd-png-pc")
    run(CXX, "-std=c++20", os.path.join(SOURCE_DIR, "examples", "lcd-png", "main.cpp"), *pc_flags,
        "-o", pc_program)
    for program in (os.path.join(WORK_DIR, "examples", "lcd-png", "lcd-png"), pc_program):
        still, animated = (os.path.join(WORK_DIR, "example-%s.png" % name) for name in ("still", "played"))
        run(program, still, animated, EVENTS, env=env)
        run(PNG_SAME, os.path.join(WORK_DIR, "still-tree.png"), still)
        run(PNG_SAME, os.path.join(WORK_DIR, "played-tree.png"), animated)
    print("the examples build against the unpacked -dev package (CMake and pkg-config) and draw the same")


def check_designer_plugin(root, libdir, env):
    plugins = glob.glob(os.path.join(libdir, "qt6", "plugins", "designer", "libkelvor-lcd-designer.so"))
    check(plugins, "no Designer plugin under %s/qt6/plugins/designer" % libdir)
    run(DESIGNER_TESTS, env=dict(env, QT_QPA_PLATFORM="offscreen",
                                 KELVOR_PLUGIN_ROOT=os.path.dirname(os.path.dirname(plugins[0]))))
    print("the packaged Designer plugin loads")


def main():
    if len(sys.argv) != 9:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    if SANITIZE == "ON":
        print("skipped: the sanitizer build; the packages are built without sanitizers and checked by the plain build")
        return 77
    if os.environ.get("KELVOR_INSIDE_PACKAGE_BUILD"):
        print("skipped: inside a package build, which cannot build its own packages")
        return 77
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if e2e.faketime_lib() is None:
        missing.append("libfaketime")
    if missing:
        print("skipped: missing %s (scripts/install-deps installs them)" % ", ".join(missing))
        return 77
    shutil.rmtree(WORK_DIR, ignore_errors=True)
    # dpkg-buildpackage writes the packages beside the tree: WORK_DIR is that parent.
    src = os.path.join(WORK_DIR, "kelvor-binary-clock")
    root = os.path.join(WORK_DIR, "root")
    os.makedirs(root)
    try:
        copy_tree(SOURCE_DIR, src)
        debs = build_and_lint(src)
        for deb in debs:
            run("dpkg", "-x", deb, root)
        check_files(src, debs)
        libdir = os.path.join(root, "usr", "lib", run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").strip())
        env = dict(os.environ, LD_LIBRARY_PATH=libdir)
        check_lcdscreen(root, env)
        check_terminal_clock(root, libdir)
        check_examples(root, libdir, env)
        check_designer_plugin(root, libdir, env)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    # The packages and the root stay to be looked at; the copy of the tree and its build are spent.
    shutil.rmtree(src, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
