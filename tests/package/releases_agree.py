#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""CHANGELOG.md, debian/changelog and the clock's AppStream releases name the same releases with the same
dates, newest first, and the newest is the project's version; the metainfo file is named after its id.

Usage: releases_agree.py SOURCE_DIR PROJECT_VERSION CLOCK_BUILD_DIR
"""

import email.utils
import glob
import os
import re
import sys
import xml.etree.ElementTree as ElementTree


def changelog_md(path):
    with open(path, encoding="utf-8") as f:
        return re.findall(r"^## \[([0-9.]+)\] - (\d{4}-\d{2}-\d{2})$", f.read(), re.M)


def debian_changelog(path):
    """(upstream version, date) of each upstream release, newest first, dated by its first Debian entry."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    versions = re.findall(r"^\S+ \(([^)]+)\) [^;]+; urgency=\S+$", text, re.M)
    dates = re.findall(r"^ -- .+?  (.+)$", text, re.M)
    if len(versions) != len(dates):
        raise SystemExit("FAILED: debian/changelog has %d entries and %d trailers" % (len(versions), len(dates)))
    releases = []
    for version, date in zip(versions, dates):
        upstream = re.sub(r"-[^-]+$", "", version)
        day = email.utils.parsedate_to_datetime(date).date().isoformat()
        if releases and releases[-1][0] == upstream:
            releases[-1] = (upstream, day)
        else:
            releases.append((upstream, day))
    return releases


def main():
    source, project_version, clock_dir = sys.argv[1:4]
    failures = []
    notes = changelog_md(os.path.join(source, "CHANGELOG.md"))
    if not notes:
        failures.append("CHANGELOG.md names no release")
    debian = debian_changelog(os.path.join(source, "debian", "changelog"))
    if debian != notes:
        failures.append("debian/changelog has %r, CHANGELOG.md %r" % (debian, notes))
    if not debian or debian[0][0] != project_version:
        failures.append("debian/changelog's newest version is not project(VERSION) %s: %r" % (project_version,
                                                                                               debian[:1]))
    metainfo = glob.glob(os.path.join(clock_dir, "*.metainfo.xml"))
    if len(metainfo) != 1:
        failures.append("metainfo files: %r" % metainfo)
    else:
        root = ElementTree.parse(metainfo[0]).getroot()
        if os.path.basename(metainfo[0]) != root.findtext("id") + ".metainfo.xml":
            failures.append("%s is not named after its id %s" % (metainfo[0], root.findtext("id")))
        releases = [(r.get("version"), r.get("date")) for r in root.iter("release")]
        if releases != notes:
            failures.append("the metainfo has %r, CHANGELOG.md %r" % (releases, notes))
    for failure in failures:
        print("FAILED: %s" % failure, file=sys.stderr)
    if failures:
        return 1
    print("releases agree: %s" % ", ".join("%s (%s)" % release for release in notes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
