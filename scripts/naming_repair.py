#!/usr/bin/env python3
"""Undoes what clang-tidy's renaming gets wrong, given the sources before and after it.

clang-tidy 14 rewrites a lambda's capture default ([&] or [=]) into the new name of a
parameter the lambda uses. The renaming changes names only, never the number of lines,
so each line after is matched with its line before: where a capture default went, it
comes back.
Usage: naming_repair.py BEFORE_DIR AFTER_DIR (both holding the same relative paths).
"""
import os
import re
import sys

CAPTURE = re.compile(r"\[([&=])\]")


def repair(before_lines, after_lines):
    if len(before_lines) != len(after_lines):
        return after_lines, 0
    fixed = 0
    out = []
    for old, new in zip(before_lines, after_lines):
        if old != new and CAPTURE.search(old) and not CAPTURE.search(new):
            # Put each capture default back where the old line had it.
            olds = [m for m in CAPTURE.finditer(old)]
            for m in olds:
                pattern = re.compile(r"\[[A-Za-z_][A-Za-z0-9_]*\]")
                new = pattern.sub("[" + m.group(1) + "]", new, count=1)
                fixed += 1
        out.append(new)
    return out, fixed


def main():
    before, after = sys.argv[1], sys.argv[2]
    total = 0
    for root, _, files in os.walk(before):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), before)
            a = os.path.join(after, rel)
            if not os.path.exists(a):
                continue
            with open(os.path.join(before, rel), encoding="latin-1", newline="") as f:
                old = f.read().split("\n")
            with open(a, encoding="latin-1", newline="") as f:
                new = f.read().split("\n")
            if old == new:
                continue
            out, fixed = repair(old, new)
            if fixed:
                with open(a, "w", encoding="latin-1", newline="") as f:
                    f.write("\n".join(out))
                print(f"{rel}: {fixed} capture default(s) put back")
                total += fixed
    print(f"naming: {total} capture defaults put back")


if __name__ == "__main__":
    main()
