"""Korvix over Python: open a Ms. Pac-Man ROM with its data file, read and change its
mazes, palettes, start and starting values, run the maze checks, draw mazes as PNG,
make and apply IPS and BPS patches, and save as the editor saves."""

import os
from typing import Callable, Iterable, Iterator, List, Optional, Sequence, Tuple, Union

_Path = Union[str, "os.PathLike[str]"]
_Bytes = Union[bytes, bytearray, memoryview, _Path]
_Cell = Tuple[int, int]
_CheckResult = Optional[Iterable[Union["Finding", str, Tuple[str, Iterable[_Cell]]]]]

COLUMNS: int
"""Columns of a maze: 22."""
ROWS: int
"""Rows of a maze: 27."""
MAZE_WIDTH: int
"""Width of a drawn maze in pixels: 176."""
MAZE_HEIGHT: int
"""Height of a drawn maze in pixels: 216."""

class KorvixError(RuntimeError):
    """Every error of the core: the text names the file (or value) and the problem."""

class FileError(KorvixError):
    """A file that cannot be opened, read, created or written."""

class ConvertError(KorvixError):
    """A data file value that does not convert to a number."""

class RangeError(KorvixError):
    """A value outside what the game or the format allows."""

class IpsFormatError(KorvixError):
    """A patch that is not a well-formed IPS patch."""

class BpsFormatError(KorvixError):
    """A patch that is not a well-formed BPS patch, or does not apply."""

class MazeTextError(KorvixError):
    """A text that is not a maze's text form; the text names line and column."""

class WrongSourceError(KorvixError):
    """A BPS patch made for another file (apply_patch(force=True) applies it)."""

class Finding:
    """One thing a maze check found."""

    def __init__(
        self,
        text: str,
        cells: Iterable[_Cell] = (),
        severity: str = "warning",
        level: int = -1,
    ) -> None:
        """A finding for a maze check of a script: cells are (column, row) pairs,
        severity is "error", "warning" or "note"; a check's level fills in the level."""
    @property
    def level(self) -> int:
        """The level's index, counted from 0."""
    @property
    def kind(self) -> str:
        """The check that found it ("unreachable-pellets", "dead-end", ..., "custom")."""
    @property
    def severity(self) -> str:
        """"error", "warning" or "note"."""
    @property
    def text(self) -> str:
        """The sentence, without the cells."""
    @property
    def cells(self) -> List[_Cell]:
        """The cells it is about as (column, row) pairs."""
    @property
    def line(self) -> str:
        """The finding as korvix-cli check prints it."""

class CheckReport:
    """What the maze checks found in a game."""

    @property
    def findings(self) -> List[Finding]:
        """Every finding, by level, errors first."""
    @property
    def not_run(self) -> List[Tuple[str, str]]:
        """The checks that did not run, as (check, reason) pairs."""
    @property
    def errors(self) -> int:
        """The number of errors."""
    @property
    def warnings(self) -> int:
        """The number of warnings."""
    def for_level(self, index: int) -> List[Finding]:
        """The findings of one level (an index from 0)."""
    def __len__(self) -> int: ...
    def __iter__(self) -> Iterator[Finding]: ...

class Level:
    """One maze of a game: 27 rows of 22 cells, each a tile number 0 to 63."""

    @property
    def index(self) -> int:
        """The level's index, from 0."""
    @property
    def number(self) -> int:
        """The level's number as the editor and korvix-cli count it, from 1."""
    @property
    def game(self) -> Game:
        """The game the level belongs to."""
    @property
    def cells(self) -> List[List[int]]:
        """The cells as 27 rows of 22 tiles (a copy)."""
    @cells.setter
    def cells(self, rows: Sequence[Sequence[int]]) -> None: ...
    @property
    def text(self) -> str:
        """The maze in its text form: 27 lines of 22 characters (# . o - < > ( ) and space)."""
    @text.setter
    def text(self, text: str) -> None: ...
    def set_text(self, text: str) -> int:
        """Sets the maze from its text form; returns how many wall tiles were guesses."""
    def generate(
        self,
        seed: int = 1,
        tunnels: int = 1,
        min_pellets: int = 240,
        max_pellets: int = 280,
        power_pellets: bool = True,
        no_dead_ends: bool = True,
        longest_corridor: int = 0,
        mirror: bool = True,
    ) -> int:
        """Replaces the maze with a new one from the maze generator; returns the attempts."""
    def get(self, column: int, row: int) -> int:
        """The tile at (column 0 to 21, row 0 to 26)."""
    def set(self, column: int, row: int, tile: int) -> None:
        """Sets the tile (0 to 63) at (column, row)."""
    def fill(self, tile: int) -> None:
        """Sets every cell to the tile (0 to 63)."""
    @property
    def pellet_count(self) -> int:
        """The number of cells holding a pellet (tile 3)."""
    @property
    def checksum(self) -> int:
        """The CRC-32 of the 594 cells."""
    @property
    def palette(self) -> List[int]:
        """The level's own colours: four NES colour indices 0 to 63."""
    @palette.setter
    def palette(self, colours: Sequence[int]) -> None: ...
    def render_png(self, scale: int = 1, grid: bool = False, show_start: bool = True) -> bytes:
        """The maze as the editor draws it, as the bytes of a PNG file."""
    def check(self) -> List[Finding]:
        """The findings of the maze checks for this level."""

class Levels:
    """The levels of a game, a sequence indexed from 0."""

    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Level: ...
    def __iter__(self) -> Iterator[Level]: ...

class Game:
    """An opened game: the ROM with its data file, held in memory."""

    def __init__(
        self,
        rom: _Path,
        data_file: Optional[_Path] = None,
        palette_file: Optional[_Path] = None,
    ) -> None:
        """Opens rom as korvix-cli does (see korvix.open)."""
    @property
    def rom_path(self) -> str:
        """The ROM file's path."""
    @property
    def data_file(self) -> str:
        """The path of the data file it was opened with."""
    @property
    def level_count(self) -> int:
        """The number of levels."""
    @property
    def levels(self) -> Levels:
        """The levels, indexed from 0."""
    def level(self, number: int) -> Level:
        """The level with that number, counted from 1."""
    start: Tuple[int, int]
    """The start marker's top-left corner in maze pixels: x 0 to 175, y 0 to 215."""
    lives: int
    """The starting lives, 1 to 9."""
    start_stage: int
    """The starting stage, 1 to 32."""
    score: str
    """The starting score as six decimal digits."""
    shared_palettes: List[List[int]]
    """Sub-palettes 1 to 7 of the levels' palette: 7 lists of 4 NES colours."""
    title_palette: List[List[int]]
    """The title screen's palette: 8 lists of 4 NES colours."""
    def colour(self, index: int) -> Tuple[int, int, int]:
        """The (red, green, blue) the editor shows for NES colour index 0 to 63."""
    def generate_all(
        self,
        seed: int = 1,
        tunnels: int = 1,
        min_pellets: int = 240,
        max_pellets: int = 280,
        power_pellets: bool = True,
        no_dead_ends: bool = True,
        longest_corridor: int = 0,
        mirror: bool = True,
    ) -> None:
        """A new maze for every level, all different (level i from seed + i)."""
    @property
    def modified(self) -> bool:
        """Whether anything differs from the game as opened or last saved."""
    def check(self) -> CheckReport:
        """Runs every maze check (the scripts' checks included)."""
    def packed_bytes(self) -> bytes:
        """The whole file as save() would write it."""
    def make_ips(self, original: _Bytes) -> bytes:
        """The IPS patch that turns original into this game as saved."""
    def make_bps(self, original: _Bytes, metadata: str = "") -> bytes:
        """The BPS patch that turns original into this game as saved."""
    def save(self, path: Optional[_Path] = None, force: bool = False) -> Optional[str]:
        """Saves as the editor's Save ROM does; returns the backup's path, or None."""

def open(
    rom: _Path, data_file: Optional[_Path] = None, palette_file: Optional[_Path] = None
) -> Game:
    """Opens a ROM as korvix-cli does; nothing is written until Game.save()."""

def make_ips(original: Union[_Bytes, Game], modified: Union[_Bytes, Game]) -> bytes:
    """The smallest IPS patch that turns original into modified."""

def make_bps(
    original: Union[_Bytes, Game], modified: Union[_Bytes, Game], metadata: str = ""
) -> bytes:
    """The BPS patch that turns original into modified."""

def apply_patch(patch: _Bytes, original: _Bytes, force: bool = False) -> bytes:
    """The bytes the IPS or BPS patch makes of original."""

def patch_format(patch: _Bytes) -> Optional[str]:
    """"ips", "bps" or None, by the patch's first bytes."""

def register_check(name: str, function: Callable[[Level], _CheckResult]) -> None:
    """Adds a maze check run with the built-in ones."""

def maze_check(name: str) -> Callable[[Callable[[Level], _CheckResult]], Callable[[Level], _CheckResult]]:
    """A decorator that registers the function below it with register_check."""

def unregister_check(name: str) -> bool:
    """Removes the maze check of that name; True when there was one."""

def registered_checks() -> List[str]:
    """The names of the registered maze checks."""

def resources_folder() -> str:
    """The Resources folder the data files are found in."""
