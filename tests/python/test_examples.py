"""Every example of examples/scripts, run as korvix-cli script runs it and with python3,
and every Python block of docs/scripting.md (and the README's five-line script)."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

import pytest

import korvix

SOURCE = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = SOURCE / "examples" / "scripts"
BUILD = pathlib.Path(os.environ.get("KORVIX_BUILD_DIR", ".")).resolve()
CLI = BUILD / "korvix-cli"


def cli_script(*words):
    result = subprocess.run([CLI, "script", *map(str, words)], capture_output=True, text=True,
                            env=os.environ, timeout=120)
    assert result.returncode == 0, result.stderr
    return result.stdout


def python3(*words):
    result = subprocess.run([sys.executable, *map(str, words)], capture_output=True, text=True,
                            env=os.environ, timeout=120)
    assert result.returncode == 0, result.stderr
    return result.stdout


def test_palette_ramp_gives_every_level_its_own_colours(demo_rom, tmp_path):
    before = korvix.open(demo_rom)
    out = cli_script(EXAMPLES / "palette_ramp.py", demo_rom)
    game = korvix.open(demo_rom)
    walls = [level.palette[1] for level in game.levels]
    assert len(set(walls)) == game.level_count
    assert out.splitlines()[0].startswith("level 1: ")
    for level, old in zip(game.levels, before.levels):
        assert level.palette[0] == old.palette[0] and level.palette[3] == old.palette[3]
        assert level.palette[2] == min(level.palette[1] + 0x10, 0x3C)
    # The same through python3 and the module alone, into another file.
    other = tmp_path / "ramp.nes"
    python3(EXAMPLES / "palette_ramp.py", before.rom_path, other)
    assert [l.palette for l in korvix.open(other).levels] == [l.palette for l in game.levels]


def test_export_mazes_writes_pictures_and_texts(demo_rom, tmp_path):
    original = demo_rom.read_bytes()
    out = tmp_path / "out"
    printed = cli_script("--dry-run", EXAMPLES / "export_mazes.py", demo_rom, out, 1)
    game = korvix.open(demo_rom)
    assert len(printed.splitlines()) == 2 * game.level_count
    for level in game.levels:
        png = out / f"level-{level.number:02d}.png"
        assert png.read_bytes() == level.render_png(scale=1)
        text = (out / f"level-{level.number:02d}.txt").read_text()
        assert text == level.text
        # The text reads back into the same maze.
        copy = korvix.open(demo_rom)
        copy.levels[level.index].text = text
        assert copy.levels[level.index].cells == level.cells
    assert demo_rom.read_bytes() == original
    python3(EXAMPLES / "export_mazes.py", demo_rom, tmp_path / "again")
    assert len(list((tmp_path / "again").iterdir())) == 2 * game.level_count


def test_pellet_distance_check_finds_pellets_far_from_power_pellets(demo_rom, tmp_path):
    sys.path.insert(0, str(EXAMPLES))
    try:
        import pellet_distance
    finally:
        sys.path.remove(str(EXAMPLES))
    game = korvix.open(demo_rom)
    level = game.levels[0]
    steps = pellet_distance.steps_from_power_pellets(level.text)
    farthest = max(steps[cell] for cell in steps
                   if level.text.splitlines()[cell[1]][cell[0]] == ".")
    # With the farthest pellet's distance as the limit nothing is found; one less finds it.
    assert pellet_distance.far_pellets(level, farthest) == []
    far = pellet_distance.far_pellets(level, farthest - 1)
    assert far and all(steps[cell] == farthest for cell in far)
    try:
        pellet_distance.register(farthest - 1)
        findings = [f for f in game.check() if f.kind == "custom" and f.level == 0]
        assert len(findings) == 1
        assert findings[0].text.startswith("Pellet distance: ")
        assert sorted(findings[0].cells) == sorted(far)
    finally:
        korvix.unregister_check("Pellet distance")
    # Through korvix-cli: a small limit lists every level, a large one none.
    lines = cli_script("--dry-run", EXAMPLES / "pellet_distance.py", demo_rom, 1).splitlines()
    assert len(lines) == game.level_count and all("Pellet distance" in l for l in lines)
    assert cli_script("--dry-run", EXAMPLES / "pellet_distance.py", demo_rom, 1000) == ""


def test_tiled_csv_layer_becomes_a_maze(demo_rom, tmp_path):
    game = korvix.open(demo_rom)
    source = game.levels[2].cells
    layer = tmp_path / "layer.csv"
    # As Tiled writes it: one line per row, -1 for an empty cell (tile 0).
    layer.write_text("\n".join(",".join("-1" if t == 0 else str(t) for t in row)
                               for row in source) + "\n")
    out = cli_script(EXAMPLES / "tiled_import.py", demo_rom, layer, 1)
    assert out.startswith("level 1: ")
    assert korvix.open(demo_rom).levels[0].cells == source
    # Data from a .tmx file with its firstgid: the offset comes off.
    shifted = tmp_path / "tmx.csv"
    shifted.write_text("\n".join(",".join(str(t + 1) for t in row) for row in source))
    python3(EXAMPLES / "tiled_import.py", demo_rom, shifted, 2, "--offset", 1)
    assert korvix.open(demo_rom).levels[1].cells == source
    bad = tmp_path / "bad.csv"
    bad.write_text("1,2,3\n")
    result = subprocess.run([CLI, "script", EXAMPLES / "tiled_import.py", demo_rom, bad, "1"],
                            capture_output=True, text=True, env=os.environ)
    assert result.returncode == 1 and "22 columns by 27 rows" in result.stderr


def python_blocks(path):
    return re.findall(r"```python\n(.*?)```", path.read_text(), re.S)


@pytest.mark.parametrize("document", ["docs/scripting.md", "README.md"])
def test_the_documents_python_runs(document, demo_rom, tmp_path, monkeypatch):
    blocks = python_blocks(SOURCE / document)
    assert blocks
    monkeypatch.chdir(tmp_path)
    for block in blocks:
        shutil.copyfile(demo_rom, tmp_path / "game.nes")
        scope = {"__name__": "__doc__"}
        exec(compile(block, document, "exec"), scope)
    for name in korvix.registered_checks():
        korvix.unregister_check(name)
