#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What `cmake --install` puts on the desktop: the program, its desktop entry, AppStream metadata, man page
and icons, each checked by the desktop's own validators.

Usage: clock_install.py BUILD_DIR
Exit status: 0 passed, 1 failed, 77 skipped (a validator is missing).
"""

import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = ("desktop-file-validate", "appstreamcli", "man", "identify", "convert")
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LANGUAGES = ("de", "es", "fr", "ja")


def catalogue_translation(language, context, source):
    """The translation of a text in the clock's catalogue of a language."""
    import xml.etree.ElementTree as ElementTree
    path = os.path.join(SOURCE_DIR, "clock", "translations", "kelvor-binary-clock_%s.ts" % language)
    for ctx in ElementTree.parse(path).getroot().iter("context"):
        if ctx.findtext("name") == context:
            for message in ctx.iter("message"):
                if message.findtext("source") == source:
                    return message.findtext("translation")
    return None


def desktop_keys(entry):
    keys = {}
    for line in entry.splitlines():
        if "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            keys[key] = value
    return keys


def check_desktop_translations(entry):
    """Started from the desktop, the clock keeps its settings in the configuration folder; the entry speaks
    each shipped language, with the program's own name for itself."""
    failures = []
    keys = desktop_keys(entry)
    if "--xdg-settings" not in keys.get("Exec", "").split():
        failures.append("the desktop entry starts the clock without --xdg-settings: %r" % keys.get("Exec"))
    for language in LANGUAGES:
        for key in ("Name", "GenericName", "Comment", "Keywords"):
            if not keys.get("%s[%s]" % (key, language)):
                failures.append("the desktop entry has no %s[%s]" % (key, language))
        name = catalogue_translation(language, "Program", "Kelvor Binary Clock")
        if keys.get("Name[%s]" % language) != name:
            failures.append("Name[%s] is %r, the program calls itself %r" % (language, keys.get("Name[%s]" % language), name))
    return failures


def check_metainfo_translations(path, entry):
    """The metainfo's name and summary in each language are the desktop entry's."""
    import xml.etree.ElementTree as ElementTree
    failures = []
    keys = desktop_keys(entry)
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    root = ElementTree.parse(path).getroot()
    for language in LANGUAGES:
        for tag, key in (("name", "Name"), ("summary", "Comment")):
            found = [e.text for e in root.findall(tag) if e.get(lang) == language]
            if found != [keys.get("%s[%s]" % (key, language))]:
                failures.append("metainfo <%s xml:lang=%s> is %r, the desktop entry says %r"
                                % (tag, language, found, keys.get("%s[%s]" % (key, language))))
        if len([p for p in root.find("description") if p.get(lang) == language]) != 2:
            failures.append("metainfo: the description is not in %s" % language)
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("skipped: missing %s (scripts/install-deps installs them)" % ", ".join(missing))
        return 77
    failures = []
    prefix = tempfile.mkdtemp(prefix="clock-install-")
    try:
        done = run("cmake", "--install", sys.argv[1], "--prefix", prefix)
        if done.returncode != 0:
            print("FAILED: cmake --install: %s" % done.stderr, file=sys.stderr)
            return 1
        share = os.path.join(prefix, "share")
        program = os.path.join(prefix, "bin", "kelvor-binary-clock")
        if not os.access(program, os.X_OK):
            failures.append("no program in bin/")

        desktop = os.path.join(share, "applications", "kelvor-binary-clock.desktop")
        checked = run("desktop-file-validate", desktop)
        if checked.returncode != 0 or checked.stdout.strip():
            failures.append("desktop-file-validate: %s%s" % (checked.stdout, checked.stderr))
        with open(desktop, encoding="utf-8") as f:
            entry = f.read()
        if "\nKeywords=" not in entry:
            failures.append("the desktop entry has no Keywords=")
        failures += check_desktop_translations(entry)

        metainfo = [os.path.join(share, "metainfo", name) for name in os.listdir(os.path.join(share, "metainfo"))]
        if len(metainfo) != 1:
            failures.append("metainfo files: %r" % metainfo)
        for path in metainfo:
            checked = run("appstreamcli", "validate", "--no-net", "--explain", path)
            if checked.returncode != 0:
                failures.append("appstreamcli validate: %s%s" % (checked.stdout, checked.stderr))
            with open(path, encoding="utf-8") as f:
                text = f.read()
            failures += check_metainfo_translations(path, entry)
            for part in ("<id>", "<name>", "<summary>", "<description>", "<screenshot", "<project_license>MIT",
                         '<launchable type="desktop-id">kelvor-binary-clock.desktop', "<content_rating"):
                if part not in text:
                    failures.append("metainfo lacks %s" % part)

        page = os.path.join(share, "man", "man1", "kelvor-binary-clock.1")
        checked = run("man", "--warnings", "-l", page, env=dict(os.environ, MANWIDTH="80"))
        if checked.returncode != 0 or checked.stderr.strip() or "--terminal" not in checked.stdout:
            failures.append("man --warnings: %s" % checked.stderr)

        icons = os.path.join(share, "icons", "hicolor")
        for size in SIZES:
            path = os.path.join(icons, "%dx%d" % (size, size), "apps", "kelvor-binary-clock.png")
            if not os.path.exists(path):
                failures.append("no %d pixel icon" % size)
                continue
            shape = run("identify", "-format", "%w %h %A", path).stdout.split()
            if shape[:2] != [str(size), str(size)] or shape[2].lower() not in ("true", "blend"):
                failures.append("%d pixel icon is %r" % (size, shape))
            # The corner is the background: fully transparent; the middle is the panel: opaque.
            alpha = run("convert", path, "-format", "%[fx:p{0,0}.a] %[fx:p{" + "%d,%d" % (size // 2, size // 2)
                        + "}.a]", "info:").stdout.split()
            if alpha != ["0", "1"]:
                failures.append("%d pixel icon: corner and middle alpha %r" % (size, alpha))
        svg = os.path.join(icons, "scalable", "apps", "kelvor-binary-clock.svg")
        if not os.path.exists(svg):
            failures.append("no scalable icon")
        else:
            import xml.etree.ElementTree as ElementTree
            root = ElementTree.parse(svg).getroot()
            if root.tag != "{http://www.w3.org/2000/svg}svg":
                failures.append("the scalable icon is no SVG: %s" % root.tag)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    for failure in failures:
        print("FAILED: %s" % failure, file=sys.stderr)
    if failures:
        return 1
    print("passed: program, desktop entry, metainfo, man page, %d icons and the scalable one" % len(SIZES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
