"""Exports every maze as a PNG picture and in the text form of mazes.

    korvix-cli script --dry-run export_mazes.py game.nes OUTDIR [SCALE]
    python3 export_mazes.py game.nes OUTDIR [SCALE]

Writes OUTDIR/level-01.png, OUTDIR/level-01.txt, ... (the text form is what
korvix-cli write-maze and Level.text read back). Nothing in the ROM changes.
"""

import pathlib
import sys

import korvix


def export(game, folder, scale=2):
    """Writes the picture and the text of every level into folder; returns the paths."""
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    written = []
    for level in game.levels:
        stem = folder / f"level-{level.number:02d}"
        png = stem.with_suffix(".png")
        png.write_bytes(level.render_png(scale=scale))
        txt = stem.with_suffix(".txt")
        txt.write_text(level.text)
        written += [png, txt]
    return written


if "game" in globals():
    for path in export(game, args[0], int(args[1]) if len(args) > 1 else 2):
        print(path)
elif __name__ == "__main__":
    export(korvix.open(sys.argv[1]), sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 2)
