"""A maze check of its own: no pellet farther than N steps from a power pellet.

The player walks through path, pellet, power pellet and tunnel cells, up, down, left
and right (the text form of the maze tells them apart from walls and the door). A pellet
more than N steps from every power pellet is a warning: a long way to walk without
help when the ghosts are near.

    korvix-cli script --dry-run pellet_distance.py game.nes [N]   # prints the findings
From the editor (Tools > Run Script...) the check joins the Check Mazes panel.
"""

from collections import deque

import korvix

DEFAULT_STEPS = 30
WALKABLE = set(". o()")


def steps_from_power_pellets(text):
    """The number of steps from the nearest power pellet to every walkable cell, as a
    dict {(column, row): steps}; cells no power pellet reaches are left out."""
    rows = text.splitlines()
    queue = deque()
    steps = {}
    for row, line in enumerate(rows):
        for column, cell in enumerate(line):
            if cell == "o":
                steps[(column, row)] = 0
                queue.append((column, row))
    while queue:
        column, row = queue.popleft()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            c, r = column + dc, row + dr
            if 0 <= r < len(rows) and 0 <= c < len(rows[r]) and rows[r][c] in WALKABLE:
                if (c, r) not in steps:
                    steps[(c, r)] = steps[(column, row)] + 1
                    queue.append((c, r))
    return steps


def far_pellets(level, limit):
    """The pellets of level farther than limit steps from every power pellet."""
    text = level.text
    steps = steps_from_power_pellets(text)
    far = []
    for row, line in enumerate(text.splitlines()):
        for column, cell in enumerate(line):
            if cell == "." and steps.get((column, row), limit + 1) > limit:
                far.append((column, row))
    return far


def register(limit=DEFAULT_STEPS):
    """Registers the check under the name "Pellet distance"."""

    def check(level):
        far = far_pellets(level, limit)
        if far:
            yield korvix.Finding(
                f"{len(far)} pellets are more than {limit} steps from a power pellet",
                cells=far, severity="warning")

    korvix.register_check("Pellet distance", check)


if "game" in globals():
    register(int(args[0]) if args else DEFAULT_STEPS)
    for finding in game.check():
        if finding.kind == "custom":
            print(finding.line)
