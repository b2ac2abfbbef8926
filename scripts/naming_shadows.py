#!/usr/bin/env python3
"""Lists the places where a local name now hides a parameter or another local.

A rename can make a parameter and a local of one function share a name: where both
stay legal C++ the function then silently reads the wrong one. This compiles the
given sources of the build with -Wshadow=local and prints each such warning, for a
person to look at after scripts/naming.sh --fix.
Usage: naming_shadows.py SOURCE_ROOT BUILD_DIR FILE...   (FILE relative to SOURCE_ROOT)
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def commands(root, build, files):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    for entry in entries:
        if os.path.relpath(entry["file"], root) not in files:
            continue
        args = shlex.split(entry["command"])
        kept, skip = [], False
        for arg in args:
            if skip:
                skip = False
            elif arg == "-o":
                skip = True
            elif arg != "-c":
                kept.append(arg)
        yield entry["directory"], kept + ["-fsyntax-only", "-Wshadow=local"]


def warnings(job):
    folder, args = job
    result = subprocess.run(args, cwd=folder, capture_output=True, text=True)
    return [line for line in result.stderr.splitlines() if "-Wshadow" in line]


def main():
    root, build, files = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    found = set()
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for lines in pool.map(warnings, list(commands(root, build, files))):
            found.update(lines)
    for line in sorted(found):
        print(line)
    print(f"naming: {len(found)} hidden names to look at", file=sys.stderr)


if __name__ == "__main__":
    main()
