#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds and runs every code block of the library guide against a fresh install of the build, so that the
guide cannot drift from the API.

A C++ block is a whole program. The CMake block after it (before the next C++ block) is the body of its
CMakeLists.txt, given an `add_executable(hello main.cpp)` first; a program without a CMake block of its own is
built as the one before it was. A program that runs Qt's event loop (`.exec()`) must still be running after
a while on the offscreen platform; any other program must end with 0. A QML block must be clean to qmllint
with the installed module, and a small QML program must still be showing it after a while. A shell block must parse (`bash -n`): it installs or builds the whole project,
which the test has just done in its own way.
"""

import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

BLOCK = re.compile(r"^```(\w*)[ \t]*\n(.*?)^```[ \t]*$", re.MULTILINE | re.DOTALL)


QML_LOADER = """#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    return engine.rootObjects().isEmpty() ? 1 : QGuiApplication::exec();
}
"""
QML_LOADER_CMAKE = """find_package(Qt6 REQUIRED COMPONENTS Quick)
target_link_libraries(hello PRIVATE Qt6::Quick)
"""


def run(command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kwargs)
    if result.returncode != 0:
        raise RuntimeError(f"failed ({result.returncode}): {' '.join(map(str, command))}\n{result.stdout}")
    return result.stdout


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("guide", type=Path)
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("work_dir", type=Path)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--libdir", required=True)
    parser.add_argument("--flags", default="")
    parser.add_argument("--qmllint", default="")
    args = parser.parse_args()

    text = args.guide.read_text(encoding="utf-8")
    blocks = [(m.group(1), m.group(2), line_of(text, m.start())) for m in BLOCK.finditer(text)]
    if not blocks:
        print("the guide has no code blocks", file=sys.stderr)
        return 1

    work = args.work_dir
    if work.exists():
        run(["rm", "-rf", str(work)])
    work.mkdir(parents=True)
    prefix = work / "prefix"
    run([args.cmake, "--install", str(args.build_dir), "--prefix", str(prefix)])
    qml_dir = prefix / args.libdir / "qt6" / "qml"

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software", QML_IMPORT_PATH=str(qml_dir))
    # Programs first gather their CMake blocks, then each is built and run.
    programs = []
    failures = []
    qml_files = []
    for language, body, line in blocks:
        if language == "cpp":
            programs.append({"line": line, "source": body, "cmake": None})
        elif language == "cmake":
            if not programs or programs[-1]["cmake"] is not None:
                failures.append(f"line {line}: a CMake block without a C++ program before it")
            else:
                programs[-1]["cmake"] = body
        elif language == "qml":
            if not args.qmllint:
                print(f"line {line}: qmllint is not installed; the QML block is not checked")
                continue
            path = work / f"block-{line}.qml"
            path.write_text(body, encoding="utf-8")
            try:
                run([args.qmllint, "-I", str(qml_dir), str(path)])
                qml_files.append((line, path))
            except RuntimeError as e:
                failures.append(f"line {line}: {e}")
        elif language == "sh":
            try:
                run(["bash", "-n"], input=body)
            except RuntimeError as e:
                failures.append(f"line {line}: {e}")
        else:
            failures.append(f"line {line}: a block of unknown language '{language}'")

    # The QML blocks are whole QML programs: a QML engine loads each from the installed module.
    if qml_files:
        programs.append({"line": "qml", "cmake": QML_LOADER_CMAKE, "source": QML_LOADER, "qml": qml_files})

    cmake_body = None
    for program in programs:
        line = program["line"]
        cmake_body = program["cmake"] or cmake_body
        if cmake_body is None:
            failures.append(f"line {line}: a program without a CMake block")
            continue
        project = work / f"program-{line}"
        project.mkdir()
        (project / "main.cpp").write_text(program["source"], encoding="utf-8")
        (project / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.22)\nproject(GuideProgram LANGUAGES CXX)\n"
            "set(CMAKE_CXX_STANDARD 20)\nadd_executable(hello main.cpp)\n" + cmake_body,
            encoding="utf-8")
        binary = project / "build"
        try:
            run([args.cmake, "-S", str(project), "-B", str(binary), "-G", args.generator,
                 f"-DCMAKE_PREFIX_PATH={prefix}", f"-DCMAKE_CXX_COMPILER={args.cxx}",
                 f"-DCMAKE_CXX_FLAGS={args.flags}", f"-DCMAKE_EXE_LINKER_FLAGS={args.flags}"])
            run([args.cmake, "--build", str(binary)])
        except RuntimeError as e:
            failures.append(f"line {line}: {e}")
            continue
        for qml_line, qml_file in program.get("qml", []):
            process = subprocess.Popen([str(binary / "hello"), str(qml_file)], env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, text=True)
            try:
                out, _ = process.communicate(timeout=2)
                failures.append(f"line {qml_line}: the QML program ended ({process.returncode}):\n{out}")
            except subprocess.TimeoutExpired:
                process.kill()
                process.communicate()
        if "qml" in program:
            continue
        hello = str(binary / "hello")
        process = subprocess.Popen([hello], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if ".exec()" in program["source"]:
            try:
                out, _ = process.communicate(timeout=2)
                failures.append(f"line {line}: the Qt program ended ({process.returncode}):\n{out}")
            except subprocess.TimeoutExpired:
                process.kill()
                process.communicate()
        else:
            try:
                out, _ = process.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                process.kill()
                out, _ = process.communicate()
                failures.append(f"line {line}: the program did not end:\n{out}")
                continue
            if process.returncode != 0:
                failures.append(f"line {line}: the program ended with {process.returncode}:\n{out}")

    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(blocks)} blocks, {len(programs)} programs, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
