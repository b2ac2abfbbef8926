"""The korvix module over the core: the main paths, errors as exceptions, hostile input."""

import json
import os
import pathlib
import subprocess
import zipfile

import pytest

import korvix

CLI = pathlib.Path(os.environ.get("KORVIX_BUILD_DIR", ".")) / "korvix-cli"
PELLET = 3


def test_open_reads_the_game_as_korvix_cli_does(game, demo_rom):
    info = json.loads(subprocess.run([CLI, "info", demo_rom, "--json"], capture_output=True,
                                     text=True, check=True, env=os.environ).stdout)
    assert game.level_count == len(info["levels"])
    assert [level.pellet_count for level in game.levels] == [l["pellets"] for l in info["levels"]]
    assert game.start == (info["startX"], info["startY"])
    assert (game.lives, game.score, game.start_stage) == \
        (info["startingLives"], info["startingScore"], info["startStage"])
    assert game.data_file == info["dataFile"]
    assert game.rom_path == str(demo_rom)
    assert game.data_file.endswith(".ini") and os.path.isfile(game.data_file)
    assert len(game.levels) == game.level_count > 0
    assert [level.number for level in game.levels] == list(range(1, game.level_count + 1))
    assert game.levels[-1].index == game.level_count - 1
    with pytest.raises(IndexError):
        game.levels[game.level_count]
    with pytest.raises(korvix.RangeError, match="no level 0"):
        game.level(0)
    assert not game.modified
    assert repr(game).startswith("<korvix.Game ") and "levels" in repr(game)
    assert "pellets" in repr(game.levels[0])


def test_cells_are_a_grid_that_can_be_read_set_and_filled(game, demo_rom):
    level = game.levels[1]
    rows = level.cells
    assert len(rows) == korvix.ROWS == 27 and all(len(r) == korvix.COLUMNS == 22 for r in rows)
    assert rows[4][6] == level.get(6, 4)
    rows[4][6] = 0x2A
    level.cells = rows
    assert level.get(6, 4) == 0x2A and game.modified
    level.set(0, 26, 5)
    assert level.cells[26][0] == 5
    game.levels[2].fill(7)
    assert game.levels[2].cells == [[7] * 22] * 27
    assert game.levels[2].pellet_count == 0
    game.save(force=True)
    again = korvix.open(demo_rom)
    assert again.levels[1].cells == level.cells
    assert again.levels[2].cells == [[7] * 22] * 27
    assert again.levels[1].checksum == level.checksum


@pytest.mark.parametrize("rows", [
    [[0] * 22] * 26,
    [[0] * 22] * 26 + [[0] * 21],
    [[0] * 22] * 26 + [[0] * 21 + [64]],
    [[0] * 22] * 26 + [[0] * 21 + [-1]],
])
def test_a_wrong_grid_changes_no_cell(game, rows):
    before = game.levels[0].cells
    with pytest.raises(korvix.RangeError):
        game.levels[0].cells = rows
    assert game.levels[0].cells == before and not game.modified


@pytest.mark.parametrize("call, message", [
    (lambda l: l.get(22, 0), "Column 22"),
    (lambda l: l.get(0, -1), "Row -1"),
    (lambda l: l.set(0, 0, 64), "Tile 64"),
    (lambda l: l.fill(-3), "Tile -3"),
    (lambda l: setattr(l, "palette", [1, 2, 3]), "3 colours"),
    (lambda l: setattr(l, "palette", [1, 2, 3, 64]), "64"),
    (lambda l: l.render_png(scale=0), "Scale 0"),
])
def test_values_outside_the_game_raise_range_errors(game, call, message):
    with pytest.raises(korvix.RangeError, match=message):
        call(game.levels[0])
    assert not game.modified


def test_palettes_start_and_values_are_kept_by_a_save(game, demo_rom):
    game.levels[3].palette = [0x0F, 0x16, 0x27, 0x30]
    shared = game.shared_palettes
    shared[0] = [0x0F, 0x01, 0x02, 0x03]
    game.shared_palettes = shared
    title = game.title_palette
    title[7] = [0x0F, 0x21, 0x22, 0x23]
    game.title_palette = title
    game.start = (40, 100)
    game.lives, game.start_stage, game.score = 5, 4, "012340"
    assert game.levels[3].palette == [0x0F, 0x16, 0x27, 0x30]
    game.save()
    again = korvix.open(demo_rom)
    assert again.levels[3].palette == [0x0F, 0x16, 0x27, 0x30]
    assert again.levels[2].palette != [0x0F, 0x16, 0x27, 0x30]
    assert again.shared_palettes[0] == [0x0F, 0x01, 0x02, 0x03]
    assert again.title_palette[7] == [0x0F, 0x21, 0x22, 0x23]
    assert (again.start, again.lives, again.start_stage, again.score) == \
        ((40, 100), 5, 4, "012340")
    assert again.colour(0x16) != again.colour(0x30)


@pytest.mark.parametrize("name, value", [
    ("start", (176, 0)), ("start", (0, 216)), ("start", (-1, 5)), ("lives", 0),
    ("lives", 10), ("start_stage", 33), ("score", "12345"), ("score", "12345x"),
    ("shared_palettes", [[0, 0, 0, 0]] * 6), ("title_palette", [[0, 0, 0, 99]] * 8),
])
def test_starting_values_outside_their_range_are_refused(game, name, value):
    before = getattr(game, name)
    with pytest.raises(korvix.RangeError):
        setattr(game, name, value)
    assert getattr(game, name) == before and not game.modified


def test_render_is_the_picture_korvix_cli_renders(game, demo_rom, tmp_path):
    png = game.levels[2].render_png(scale=2, grid=True)
    out = tmp_path / "cli.png"
    subprocess.run([CLI, "render", demo_rom, "3", out, "--scale", "2", "--grid"], check=True,
                   env=os.environ)
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    assert png == out.read_bytes()
    # Another level, another picture; the shown level stays as it was.
    assert game.levels[1].render_png() != game.levels[2].render_png()
    assert game.levels[2].render_png(show_start=False) != game.levels[2].render_png()


def test_checks_find_what_is_wrong(game):
    assert game.check().errors == 0
    level = game.levels[0]
    level.set(0, 5, PELLET)  # column 0: a pellet never reached
    report = game.check()
    assert report.errors == 1
    finding = report.for_level(0)[0]
    assert (finding.kind, finding.severity, finding.level) == ("unreachable-pellets", "error", 0)
    assert (0, 5) in finding.cells
    assert finding.line.startswith("level 1: error: ")
    assert [f.kind for f in level.check()][0] == "unreachable-pellets"
    assert len(report) == len(list(report)) == len(report.findings)


def test_save_makes_the_editors_backup_and_refuses_mazes_with_errors(game, demo_rom, home,
                                                                    tmp_path):
    original = demo_rom.read_bytes()
    game.levels[0].set(0, 5, PELLET)
    with pytest.raises(korvix.KorvixError, match="1 level has errors"):
        game.save()
    assert demo_rom.read_bytes() == original and not (home / "Backups").exists()
    backup = game.save(force=True)
    assert backup and pathlib.Path(backup).parent == home / "Backups"
    assert pathlib.Path(backup).name.startswith("MsPac ") and backup.endswith(".zip")
    with zipfile.ZipFile(backup) as archive:
        assert archive.read("demo.nes") == original
    assert not game.modified
    # Another file: no backup, the ROM's own file untouched.
    other = tmp_path / "other.nes"
    assert game.save(other, force=True) is None
    assert len(list((home / "Backups").iterdir())) == 1
    assert korvix.open(other).levels[0].get(0, 5) == PELLET
    # Without the preference's backup, none is made.
    (home / "options.ini").write_text("[General]\nBackup=0\n")
    game.levels[0].set(1, 1, 0)
    assert korvix.open(demo_rom).save(force=True) is None


def test_mazes_that_do_not_fit_are_not_saved(game, demo_rom):
    original = demo_rom.read_bytes()
    for level in game.levels:
        level.cells = [[(r * 7 + c * 13 + level.index) % 64 for c in range(22)]
                       for r in range(27)]
    with pytest.raises(korvix.RangeError, match="do not fit"):
        game.save(force=True)
    with pytest.raises(korvix.RangeError, match="do not fit"):
        game.packed_bytes()
    assert demo_rom.read_bytes() == original


def test_patches_made_and_applied(game, demo_rom, tmp_path):
    original = demo_rom.read_bytes()
    game.levels[1].fill(PELLET)
    packed = game.packed_bytes()
    for patch in (game.make_ips(demo_rom), korvix.make_ips(original, game),
                  game.make_bps(original, "hack"), korvix.make_bps(demo_rom, packed)):
        assert korvix.apply_patch(patch, original) == packed
    bps = korvix.make_bps(original, packed)
    assert korvix.patch_format(bps) == "bps" and korvix.patch_format(b"PATCH") == "ips"
    assert korvix.patch_format(b"nothing") is None
    other = bytearray(original)
    other[100] ^= 0xFF
    with pytest.raises(korvix.WrongSourceError, match="different ROM"):
        korvix.apply_patch(bps, bytes(other))
    assert len(korvix.apply_patch(bps, bytes(other), force=True)) == len(packed)
    with pytest.raises(korvix.IpsFormatError):
        korvix.apply_patch(b"PATCH\x00\x00", original)
    with pytest.raises(korvix.BpsFormatError):
        korvix.apply_patch(bps[:-5], original)
    with pytest.raises(korvix.KorvixError, match="neither IPS"):
        korvix.apply_patch(b"garbage", original)
    with pytest.raises(TypeError):
        korvix.make_ips(1, 2)


def test_files_that_are_no_game_raise_with_the_cores_message(tmp_path, demo_rom):
    with pytest.raises(korvix.FileError, match="no such ROM"):
        korvix.open(tmp_path / "missing.nes")
    junk = tmp_path / "junk.nes"
    junk.write_bytes(os.urandom(3000))
    with pytest.raises(korvix.KorvixError, match="junk.nes"):
        korvix.open(junk)
    cut = tmp_path / "cut.nes"
    cut.write_bytes(demo_rom.read_bytes()[:200])
    with pytest.raises(korvix.KorvixError, match="cut.nes"):
        korvix.open(cut, data_file=korvix.open(demo_rom).data_file)
    with pytest.raises(korvix.FileError, match="no such data"):
        korvix.open(demo_rom, data_file=tmp_path / "none.ini")
    bad_ini = tmp_path / "bad.ini"
    bad_ini.write_text("[General]\nNumberOfLevels=zz\n")
    with pytest.raises(korvix.KorvixError):
        korvix.open(demo_rom, data_file=bad_ini)
    with pytest.raises(TypeError):
        korvix.open(12)


def test_scripts_checks_join_the_built_in_ones(game):
    try:
        @korvix.maze_check("Corner")
        def corner(level):
            if level.index == 1:
                return [korvix.Finding("corner tile", cells=[(1, 1)], severity="error"),
                        "just a word"]
            return None

        korvix.register_check("Broken", lambda level: 1 / 0)
        korvix.register_check("Wrong type", lambda level: [42])
        assert korvix.registered_checks() == ["Corner", "Broken", "Wrong type"]
        report = game.check()
        custom = [f for f in report if f.kind == "custom"]
        assert [(f.level, f.severity, f.text, f.cells) for f in custom] == [
            (1, "error", "Corner: corner tile", [(1, 1)]),
            (1, "warning", "Corner: just a word", [])]
        reasons = dict((reason.split(":")[0], reason) for _, reason in report.not_run)
        assert "ZeroDivisionError" in reasons["Broken"]
        assert "korvix.Finding" in reasons["Wrong type"]
        # The check sees a copy: what it changes stays out of the game.
        korvix.register_check("Vandal", lambda level: level.fill(0))
        game.check()
        assert not game.modified
        with pytest.raises(korvix.RangeError):
            korvix.Finding("x", cells=[(22, 0)])
        with pytest.raises(korvix.RangeError):
            korvix.Finding("x", severity="fatal")
    finally:
        for name in korvix.registered_checks():
            assert korvix.unregister_check(name)
    assert not korvix.unregister_check("Corner")


def test_everything_has_a_docstring():
    missing = []
    for name in dir(korvix):
        if name.startswith("_"):
            continue
        item = getattr(korvix, name)
        if callable(item) and not (item.__doc__ or "").strip():
            missing.append(name)
        if isinstance(item, type):
            for member, value in vars(item).items():
                if member.startswith("_"):
                    continue
                if not (getattr(value, "__doc__", "") or "").strip():
                    missing.append(f"{name}.{member}")
    assert missing == []


def test_the_stub_names_every_public_name():
    stub = (pathlib.Path(korvix.__file__).parent / "korvix.pyi").read_text()
    for name in dir(korvix):
        if not name.startswith("_"):
            assert (f"def {name}(" in stub or f"class {name}" in stub or
                    f"{name}:" in stub), name
    for cls in (korvix.Game, korvix.Level, korvix.Finding, korvix.CheckReport):
        for member in vars(cls):
            if not member.startswith("_"):
                assert f"def {member}(" in stub or f"{member}:" in stub, f"{cls.__name__}.{member}"


def test_text_form_reads_and_writes_mazes_through_the_wall_tiler(game, demo_rom):
    level = game.levels[0]
    text = level.text
    lines = text.splitlines()
    assert len(lines) == 27 and all(len(line) == 22 for line in lines)
    assert text.count(".") == level.pellet_count
    # The game's own maze read back through its text gives the same tiles.
    before = level.cells
    assert level.set_text(text) == 0
    assert level.cells == before
    # A pellet painted in the text becomes the pellet tile.
    assert lines[13][10] != "."
    edited = [list(line) for line in lines]
    edited[13][10] = "."
    level.text = "\n".join("".join(line) for line in edited) + "\n"
    assert level.get(10, 13) == PELLET
    with pytest.raises(korvix.MazeTextError, match="line"):
        level.text = "#" * 22 + "\n"
    with pytest.raises(korvix.MazeTextError):
        level.text = text.replace(".", "?", 1)


def test_generated_mazes_follow_their_seed_and_pass_the_checks(game, demo_rom):
    level = game.levels[1]
    before = level.cells
    attempts = level.generate(seed=7, tunnels=1)
    assert attempts >= 1 and level.cells != before
    assert not [f for f in level.check() if f.severity == "error"]
    assert 240 <= level.pellet_count <= 280
    again = korvix.open(demo_rom)
    again.levels[1].generate(seed=7, tunnels=1)
    assert again.levels[1].cells == level.cells
    again.levels[1].generate(seed=8, tunnels=1)
    assert again.levels[1].cells != level.cells
    game.generate_all(seed=3)
    assert len({lvl.checksum for lvl in game.levels}) == game.level_count
    for name, value in [("tunnels", 3), ("min_pellets", -1), ("longest_corridor", -2)]:
        with pytest.raises(korvix.RangeError):
            level.generate(**{name: value})
    with pytest.raises(korvix.RangeError):
        level.generate(min_pellets=300, max_pellets=200)
