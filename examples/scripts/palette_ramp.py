"""Gives every level its own palette from a colour ramp.

Level 1 takes the first colour of the ramp for its walls, level 2 the next, and so on;
the ramp starts again after its last colour. The pellet colour and the background stay.

    korvix-cli script palette_ramp.py game.nes            # saves the ROM
    python3 palette_ramp.py game.nes [out.nes]            # the module on its own
Run from the editor (Tools > Run Script...), it is one undo step.
"""

import sys

import korvix

# NES colours from dark blue through purple, red and orange to yellow and green.
RAMP = [0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C]


def apply_ramp(game, ramp=RAMP):
    """Sets each level's wall colour (entry 1 of its own sub-palette) from the ramp,
    and the wall's light edge (entry 2) from the colour 16 steps brighter."""
    for level in game.levels:
        base = ramp[level.index % len(ramp)]
        palette = level.palette
        palette[1] = base
        palette[2] = min(base + 0x10, 0x3C)
        level.palette = palette
    return [level.palette for level in game.levels]


if "game" in globals():
    # korvix-cli script and the editor bind the game they opened.
    for level, palette in zip(game.levels, apply_ramp(game)):
        print(f"level {level.number}: " + " ".join(f"{c:02X}" for c in palette))
elif __name__ == "__main__":
    opened = korvix.open(sys.argv[1])
    apply_ramp(opened)
    opened.save(sys.argv[2] if len(sys.argv) > 2 else None)
