// Compares what the emulator shows for a level with what the core draws for it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { rowText, writePng } from "./nes_harness.mjs";

export const MAZE_WIDTH = 176;
export const MAZE_HEIGHT = 216;
export const MAZE_TOP = 16;  // maze-bitmap row 0 is screen line 16

export function runHelper(helper, args) {
  execFileSync(helper, args, { stdio: ["ignore", "inherit", "inherit"] });
}

// jsnes's own master palette as a palette file: 64 red, green, blue records.
export function writeMasterPalette(con, path) {
  const bytes = [];
  for (const c of con.masterPalette()) bytes.push((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
  writeFileSync(path, Buffer.from(bytes));
}

// Draws every level of a ROM in the core; returns its facts and level pictures.
export function coreDrawing(helper, rom, dataFile, palFile, dir) {
  runHelper(helper, ["draw", rom, dataFile, palFile, dir]);
  const core = JSON.parse(readFileSync(join(dir, "core.json"), "utf8"));
  core.Levels.forEach((level, i) => {
    level.rgb = readFileSync(join(dir, `level${i}.rgb`));
  });
  return core;
}

function corePixel(level, x, y) {
  const o = (y * MAZE_WIDTH + x) * 3;
  return (level.rgb[o] << 16) | (level.rgb[o + 1] << 8) | level.rgb[o + 2];
}

// Pixel value (0..3) of the player's sprite tiles at (x, y) of its 16 x 16 box.
function playerPixel(rom, x, y) {
  const chr = 16 + 2 * 16384 + 4096;
  const tile = (y >> 3) * 2 + (x >> 3);
  const at = chr + tile * 16 + (y & 7);
  const bit = 7 - (x & 7);
  return ((rom[at] >> bit) & 1) | (((rom[at + 8] >> bit) & 1) << 1);
}

// The maze area equals the core's picture pixel for pixel, except inside the
// player's box, where every pixel is the player's colour where its sprite is
// drawn and the maze's elsewhere; the panel shows score (the starting score
// unless given), lives and stage.
export function assertLevelMatchesCore(con, rom, core, level, stage, label, score = core.Score) {
  const picture = core.Levels[level];
  const master = con.masterPalette();
  const palette = con.palette();
  const boxX = core.StartX;
  const boxY = core.StartY;
  const mismatches = [];
  for (let y = 0; y < MAZE_HEIGHT; y++) {
    for (let x = 0; x < MAZE_WIDTH; x++) {
      let expected = corePixel(picture, x, y);
      if (x >= boxX && x < boxX + 16 && y >= boxY && y < boxY + 16) {
        const v = playerPixel(rom, x - boxX, y - boxY);
        if (v) expected = master[palette[16 + v]];
      }
      const shown = con.pixel(x, y + MAZE_TOP);
      if (shown !== expected && mismatches.length < 5) {
        mismatches.push(`(${x}, ${y}) shows ${shown.toString(16)}, core ${expected.toString(16)}`);
      }
    }
  }
  if (mismatches.length && process.env.KORVIX_EMULATOR_DUMP) {
    const dump = process.env.KORVIX_EMULATOR_DUMP;
    writePng(`${dump}/${label}-emulator.png`, 256, 240, (x, y) => con.pixel(x, y));
    writePng(`${dump}/${label}-core.png`, MAZE_WIDTH, MAZE_HEIGHT, (x, y) => corePixel(picture, x, y));
  }
  assert.deepEqual(mismatches, [], `${label}: the maze area differs from the core's picture`);
  // The player's four sprites stand at the start position (stored Y one line up).
  const oam = con.oam();
  const corners = [[0, 0], [8, 0], [0, 8], [8, 8]];
  corners.forEach(([dx, dy], i) => {
    assert.equal(oam[4 * i + 3], (boxX + dx) & 0xff, `${label}: sprite ${i} x`);
    assert.equal(oam[4 * i], (boxY + MAZE_TOP + dy - 1) & 0xff, `${label}: sprite ${i} y`);
  });
  assert.equal(rowText(con, 4, 24, 30), score.join(""), `${label}: score`);
  assert.equal(parseInt(rowText(con, 8, 24, 27), 10), core.StartingLives, `${label}: lives`);
  assert.equal(parseInt(rowText(con, 12, 24, 27), 10), stage, `${label}: stage`);
}
