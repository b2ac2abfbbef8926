"""Imports a maze from a layer of a Tiled map exported as CSV.

Tiled's CSV export (File > Export As > CSV) writes each tile layer as rows of tile IDs,
-1 for an empty cell. A layer of 22 columns and 27 rows, drawn with a tileset laid out
as the game's tiles (tile ID = tile number), becomes the maze of one level; an empty
cell becomes tile 0. A map whose tileset starts elsewhere is read with --offset, the
number to subtract (the firstgid of CSV data inside a .tmx file, say).

    korvix-cli script tiled_import.py game.nes LAYER.csv LEVEL [--offset N]
    python3 tiled_import.py game.nes LAYER.csv LEVEL [--offset N]
"""

import csv
import sys

import korvix


def read_layer(path, offset=0):
    """The layer's cells as 27 rows of 22 tiles; ValueError naming the line otherwise."""
    rows = []
    with open(path, newline="") as file:
        for number, line in enumerate(csv.reader(file), start=1):
            cells = [value.strip() for value in line if value.strip() != ""]
            if not cells:
                continue
            try:
                ids = [int(value) for value in cells]
            except ValueError:
                raise ValueError(f"{path}, line {number}: not a list of tile IDs")
            rows.append([0 if i < 0 else i - offset for i in ids])
    if len(rows) != korvix.ROWS or any(len(row) != korvix.COLUMNS for row in rows):
        raise ValueError(f"{path}: the layer is not {korvix.COLUMNS} columns by "
                         f"{korvix.ROWS} rows")
    return rows


def import_layer(game, path, number, offset=0):
    """Writes the layer into level number (counted from 1); returns the level."""
    level = game.level(number)
    level.cells = read_layer(path, offset)
    return level


def parse(words):
    offset = 0
    if "--offset" in words:
        at = words.index("--offset")
        offset = int(words[at + 1])
        words = words[:at] + words[at + 2:]
    return words[0], int(words[1]), offset


if "game" in globals():
    layer, number, offset = parse(list(args))
    level = import_layer(game, layer, number, offset)
    print(f"level {level.number}: {level.pellet_count} pellets")
elif __name__ == "__main__":
    layer, number, offset = parse(sys.argv[2:])
    opened = korvix.open(sys.argv[1])
    import_layer(opened, layer, number, offset)
    opened.save()
