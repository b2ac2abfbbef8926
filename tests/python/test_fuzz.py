"""Random calls with random arguments: every one either works or raises a Python
exception; none may crash the interpreter. The sanitizer build runs it too."""

import os
import random

import pytest

import korvix

SEED = int(os.environ.get("KORVIX_FUZZ_SEED", "2024"))
ROUNDS = int(os.environ.get("KORVIX_FUZZ_ROUNDS", "3000"))
EXPECTED = (korvix.KorvixError, TypeError, ValueError, IndexError, OverflowError,
            AttributeError, ZeroDivisionError)


def value(rng, depth=0):
    kind = rng.randrange(12)
    if kind == 0:
        return rng.choice([0, 1, -1, 3, 21, 22, 26, 27, 63, 64, 255, 256, 2**31, -2**31,
                           2**63, -2**70])
    if kind == 1:
        return rng.randrange(-5, 70)
    if kind == 2:
        return None
    if kind == 3:
        return rng.choice(["", "x", "001000", "\x00", "\u2713" * 300, "error", "note"])
    if kind == 4:
        return bytes(rng.randrange(256) for _ in range(rng.randrange(0, 64)))
    if kind == 5:
        return rng.choice([b"PATCH", b"PATCHEOF", b"BPS1", b"BPS1" + bytes(40)])
    if kind == 6 and depth < 2:
        return [value(rng, depth + 1) for _ in range(rng.randrange(0, 30))]
    if kind == 7:
        return [[rng.randrange(-1, 65) for _ in range(rng.choice([21, 22, 23]))]
                for _ in range(rng.choice([26, 27, 28]))]
    if kind == 8 and depth < 2:
        return (value(rng, depth + 1), value(rng, depth + 1))
    if kind == 9:
        return 1.5
    if kind == 10:
        return [[rng.randrange(0, 64) for _ in range(4)] for _ in range(rng.choice([7, 8]))]
    return rng.randrange(0, 64)


def targets(game):
    level = game.levels[0]
    return [
        (level, ["get", "set", "fill", "render_png", "check"]),
        (game.levels, ["__getitem__", "__len__"]),
        (game, ["level", "colour", "check", "packed_bytes", "make_ips", "make_bps"]),
        (korvix, ["make_ips", "make_bps", "apply_patch", "patch_format", "Finding"]),
    ]


SETTABLE = [("level", "cells"), ("level", "palette"), ("game", "start"), ("game", "lives"),
            ("game", "start_stage"), ("game", "score"), ("game", "shared_palettes"),
            ("game", "title_palette")]


def test_random_calls_never_crash(game):
    rng = random.Random(SEED)
    calls = 0
    for _ in range(ROUNDS):
        if rng.random() < 0.3:
            owner, name = rng.choice(SETTABLE)
            target = game if owner == "game" else game.levels[rng.randrange(game.level_count)]
            try:
                setattr(target, name, value(rng))
            except EXPECTED:
                pass
            continue
        obj, names = rng.choice(targets(game))
        function = getattr(obj, rng.choice(names))
        args = [value(rng) for _ in range(rng.randrange(0, 4))]
        try:
            function(*args)
            calls += 1
        except EXPECTED:
            pass
    # Some calls must have got through, or the test would prove nothing.
    assert calls > ROUNDS // 20
    # The game still works as a whole.
    repr(game.check())
    for level in game.levels:
        assert len(level.cells) == 27


def test_random_files_never_crash(tmp_path, demo_rom):
    rng = random.Random(SEED + 1)
    good = demo_rom.read_bytes()
    data_file = korvix.open(demo_rom).data_file
    for round_ in range(60):
        data = bytearray(good)
        for _ in range(rng.randrange(1, 40)):
            data[rng.randrange(len(data))] = rng.randrange(256)
        if round_ % 3 == 0:
            data = data[: rng.randrange(len(data))]
        path = tmp_path / f"fuzz{round_}.nes"
        path.write_bytes(bytes(data))
        try:
            game = korvix.open(path, data_file=data_file)
        except korvix.KorvixError:
            continue
        try:
            game.check()
            for level in game.levels:
                level.render_png()
            game.packed_bytes()
        except korvix.KorvixError:
            pass
        patch = bytearray(korvix.make_bps(good, bytes(data)))
        patch[rng.randrange(len(patch))] ^= 0xFF
        with pytest.raises(korvix.KorvixError):
            korvix.apply_patch(bytes(patch), good)
