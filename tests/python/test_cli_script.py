"""korvix-cli script: a script run against a ROM, which is saved when it changed."""

import os
import pathlib
import subprocess
import textwrap

import pytest

BUILD = pathlib.Path(os.environ.get("KORVIX_BUILD_DIR", ".")).resolve()
CLI = BUILD / "korvix-cli"


def run(*words, cwd=None):
    return subprocess.run([CLI, *map(str, words)], capture_output=True, text=True, cwd=cwd,
                          env=os.environ, timeout=120)


def script(tmp_path, body, name="edit.py"):
    path = tmp_path / name
    path.write_text(textwrap.dedent(body))
    return path


def test_a_script_that_changes_the_game_saves_it(tmp_path, demo_rom, home):
    path = script(tmp_path, """
        import sys
        print("args", args, sys.argv[1:])
        game.levels[int(args[0])].set(1, 1, 0x2A)
        game.lives = 7
    """)
    result = run("script", path, demo_rom, "2", "--level", "-x")
    assert result.returncode == 0, result.stderr
    assert result.stdout == "args ['2', '--level', '-x'] ['2', '--level', '-x']\n"
    import korvix
    again = korvix.open(demo_rom)
    assert again.levels[2].get(1, 1) == 0x2A and again.lives == 7
    # As every korvix-cli command that changes a ROM: no backup.
    assert not (home / "Backups").exists()


def test_a_script_that_changes_nothing_writes_nothing(tmp_path, demo_rom):
    before = demo_rom.stat().st_mtime_ns, demo_rom.read_bytes()
    path = script(tmp_path, """
        level = game.levels[0]
        level.set(1, 1, level.get(1, 1))
        print(len(game.levels), game.check().errors)
    """)
    result = run("script", path, demo_rom)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["8", "0"]
    assert (demo_rom.stat().st_mtime_ns, demo_rom.read_bytes()) == before


def test_dry_run_and_failures_leave_the_rom_as_it_was(tmp_path, demo_rom):
    original = demo_rom.read_bytes()
    change = script(tmp_path, "game.levels[0].fill(5)\nprint(game.modified)\n")
    result = run("script", "--dry-run", change, demo_rom)
    assert (result.returncode, result.stdout) == (0, "True\n")
    saving = script(tmp_path, "game.levels[0].fill(5)\ngame.save(force=True)\n", "save.py")
    result = run("script", "--dry-run", saving, demo_rom)
    assert result.returncode == 1 and "--dry-run" in result.stderr
    failing = script(tmp_path, "game.levels[0].fill(5)\nraise ValueError('boom')\n", "fail.py")
    result = run("script", failing, demo_rom)
    assert result.returncode == 1
    assert "ValueError: boom" in result.stderr and "was not saved" in result.stderr
    assert "Traceback" in result.stderr and "fail.py\", line 2" in result.stderr
    exiting = script(tmp_path, "import sys\ngame.levels[0].fill(5)\nsys.exit(3)\n", "exit.py")
    assert run("script", exiting, demo_rom).returncode == 1
    assert demo_rom.read_bytes() == original


@pytest.mark.parametrize("words, status, message", [
    (["script"], 2, "missing arguments"),
    (["script", "only.py"], 2, "missing arguments"),
    (["script", "--bogus", "a.py", "b.nes"], 2, "unknown option --bogus"),
    (["script", "--data"], 2, "--data needs a value"),
    (["script", "missing.py", "ROM"], 1, "no such ROM"),
])
def test_usage_and_missing_files(tmp_path, words, status, message):
    result = run(*words, cwd=tmp_path)
    assert result.returncode == status
    assert message in result.stderr


def test_a_missing_script_file_is_named(tmp_path, demo_rom):
    result = run("script", tmp_path / "none.py", demo_rom)
    assert result.returncode == 1 and "none.py" in result.stderr


def test_help_lists_the_command():
    assert "script" in run("--help").stdout
    result = run("script", "--help")
    assert result.returncode == 0 and "SCRIPT.py ROM" in result.stdout
