#!/usr/bin/env python3
"""Fails when something that has one home in the source tree appears elsewhere:

- a data file key as a string literal ("LevelPointers", "FreeSpace", ...) outside
  the game layout's own source, so that every reader goes through its typed fields;
- the cell's tile mask written as a bare 0x3F, or one of the maze geometry's
  constants (kSubPaletteSize, kTileMask, ...) defined outside the geometry header.

Each finding is printed as path:line: what; the exit status is 1 when there is one.
"""
import argparse
import os
import re
import sys

KEYS = [
    "LevelPointers", "StartStage", "StartingLives", "ASMHackInstallOffset",
    "StartingScore", "StartingPosX", "StartingPosY", "PalettePointer",
    "TitlePalettePointer", "ASMHackCodeSize", "ASMHackJSR", "ASMHackPalLoc",
    "NumberOfLevels", "MirrorColumnSum", "TileClasses", "LevelRAM", "NumberOfFreeSpace",
    "FreeSpace", "MapperNum", "PRGSize", "CHRSize", "Vertical", "AutoCheck",
]
GEOMETRY = [
    "kSubPaletteSize", "kSubPalettes", "kTileMask", "kScoreDigits", "kStartYBias",
    "kLevelColumns", "kLevelRows", "kLevelCells", "kPaletteSize",
]
KEY_HOME = os.path.join("core", "model", "game_layout.cpp")
# The preferences (options.ini) have keys of their own, one spelled like a data file's.
OTHER_INI = os.path.join("core", "config") + os.sep
GEOMETRY_HOME = os.path.join("core", "model", "maze_geometry.h")
# The platform layer's text codecs mask UTF-8's six payload bits, which are no tile.
TEXT_CODECS = os.path.join("core", "platform") + os.sep

LITERAL = re.compile(r'"(' + "|".join(KEYS) + r')"')
BARE_MASK = re.compile(r"\b0[xX]3[fF]\b")
DEFINITION = re.compile(r"constexpr\s+[\w:]+\s+(" + "|".join(GEOMETRY) + r")\s*=\s*(.*);")


def findings(root):
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as source:
                lines = source.read().split("\n")
            for number, line in enumerate(lines, 1):
                code = line.split("//", 1)[0]
                if relative != KEY_HOME and not relative.startswith(OTHER_INI):
                    for match in LITERAL.finditer(code):
                        yield f"{path}:{number}: data file key {match.group(0)} outside {KEY_HOME}"
                if relative != GEOMETRY_HOME:
                    if BARE_MASK.search(code) and not relative.startswith(TEXT_CODECS):
                        yield f"{path}:{number}: bare 0x3F outside {GEOMETRY_HOME}"
                    definition = DEFINITION.search(code)
                    # An alias of the geometry's own constant (::korvix::kName) is no copy.
                    if definition and "::korvix::" + definition.group(1) not in definition.group(2):
                        yield f"{path}:{number}: {definition.group(1)} defined outside {GEOMETRY_HOME}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", help="the source tree (src/)")
    args = parser.parse_args()
    found = list(findings(args.root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
