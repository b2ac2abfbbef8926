// A ROM edited through the core and saved shows exactly those edits in the
// emulator, for every level, and every maze decodes again as it was edited.
//   node edit_test.mjs HELPER korvix-demo.nes "Korvix Demo.ini" palhack.bin
import { test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  Console, Controller, readDataFile, hex, pointerAt, decodeMaze,
} from "./nes_harness.mjs";
import {
  assertLevelMatchesCore, coreDrawing, runHelper, writeMasterPalette, MAZE_TOP,
} from "./core_compare.mjs";

const [helper, stockPath, dataFile, routinePath] = process.argv.slice(2);
const dir = mkdtempSync(join(tmpdir(), "korvix-edit-"));
process.on("exit", () => rmSync(dir, { recursive: true, force: true }));

const g = readDataFile(dataFile).general;
const stock = readFileSync(stockPath);
const routine = readFileSync(routinePath);
const levels = parseInt(g.numberoflevels, 10);
const install = hex(g.asmhackinstalloffset);
const tableAt = install + hex(g.asmhackpalloc);

const stockCells = (level) => decodeMaze(stock, pointerAt(stock, hex(g.levelpointers) + 2 * level));

// A level file written by hand: magic, version, data offset, four texts, cells.
function levelFile(cells) {
  const texts = ["Checks", "imported by the emulator test", "Korvix", ""];
  const head = [..."KORVIX"].map((c) => c.charCodeAt(0));
  head.push(1, 0, 0, 0, 0);
  for (const t of texts) head.push(t.length, ...[...t].map((c) => c.charCodeAt(0)));
  head[7] = head.length;
  return Buffer.from([...head, ...cells]);
}

const imported = Array.from({ length: 594 }, (_, cell) => {
  const row = Math.floor(cell / 22);
  const col = cell % 22;
  if (col === 0) return 0;
  if (row === 0 || row === 26) return 16;
  if (col === 1 || col === 21) return 17;
  return (row + col) % 5 === 0 ? 4 : 3;
});

// A redrawn pellet: a small ring in pixel value 3 with a value-1 centre.
const pellet = Array.from({ length: 64 }, (_, i) => {
  const x = i % 8;
  const y = Math.floor(i / 8);
  if (x >= 2 && x <= 5 && y >= 2 && y <= 5) return x === 2 || x === 5 || y === 2 || y === 5 ? 3 : 1;
  return 0;
});

const edits = {
  painted: [[5, 3, 4], [6, 3, 16], [1, 1, 0], [11, 20, 18]],  // on level 1
  ownPalette: { level: 5, idx: 1, value: 0x2a },
  shared: [[1, 3, 0x27], [4, 1, 0x2c]],
  start: [40, 100],
  lives: 7,
  score: [9, 8, 7, 6, 5, 4],
  stage: 6,
};

function expectedCells(level) {
  if (level === 1) return imported;
  const cells = stockCells(level === 2 ? 3 : level);
  if (level === 0) for (const [x, y, t] of edits.painted) cells[y * 22 + x] = t;
  return cells;
}

function editScript(rom, pac) {
  const lines = [`open ${rom}`, `install ${routinePath}`, "select 0"];
  for (const [x, y, t] of edits.painted) lines.push(`paint ${x} ${y} ${t}`);
  lines.push(`import 1 ${pac}`, "copy 3 2", `select ${edits.ownPalette.level}`);
  lines.push(`levelpal 0 ${edits.ownPalette.idx} ${edits.ownPalette.value}`);
  for (const [p, i, v] of edits.shared) lines.push(`levelpal ${p} ${i} ${v}`);
  lines.push(`start ${edits.start[0]} ${edits.start[1]}`, `lives ${edits.lives}`);
  lines.push(`score ${edits.score.join(" ")}`, `stage ${edits.stage}`);
  lines.push(`tile 3 ${pellet.join("")}`, "save");
  return lines.join("\n") + "\n";
}

test("an edited and saved ROM shows exactly its edits in every level", () => {
  const edited = join(dir, "edited.nes");
  const pac = join(dir, "import.pac");
  const script = join(dir, "edit.txt");
  copyFileSync(stockPath, edited);
  writeFileSync(pac, levelFile(imported));
  writeFileSync(script, editScript(edited, pac));
  runHelper(helper, ["edit", dataFile, script]);
  const rom = readFileSync(edited);

  // The core reads every maze back as it was edited; equal mazes share a copy.
  const con = new Console(rom);
  const pal = join(dir, "jsnes.pal");
  writeMasterPalette(con, pal);
  const core = coreDrawing(helper, edited, dataFile, pal, dir);
  for (let level = 0; level < levels; level++) {
    assert.deepEqual(core.Levels[level].Cells, expectedCells(level), `core level ${level + 1}`);
    assert.deepEqual(decodeMaze(rom, core.Levels[level].Offset), expectedCells(level));
  }
  assert.equal(core.Levels[2].Offset, core.Levels[3].Offset, "levels 3 and 4 share one copy");
  assert.deepEqual([core.StartX, core.StartY], edits.start);
  assert.deepEqual(core.Score, edits.score);
  assert.equal(core.StartingLives, edits.lives);
  assert.equal(core.StartStage, edits.stage);

  // The palettes the console should hold for each level.
  const sharedBlock = Array.from(stock.subarray(pointerAt(stock, hex(g.palettepointer)),
    pointerAt(stock, hex(g.palettepointer)) + 32));
  for (const [p, i, v] of edits.shared) sharedBlock[4 * p + i] = v;
  const ownEntry = (level) => {
    const entry = Array.from(routine.subarray(hex(g.asmhackpalloc) + 4 * level,
      hex(g.asmhackpalloc) + 4 * level + 4));
    if (level === edits.ownPalette.level) entry[edits.ownPalette.idx] = edits.ownPalette.value;
    return entry;
  };

  con.run(30);
  con.press(Controller.BUTTON_START);
  let stage = edits.stage;
  for (let step = 0; step < levels; step++) {
    const level = (stage - 1) % levels;
    const label = `edited level ${level + 1}`;
    const maze = [];
    for (let r = 0; r < 27; r++) for (let c = 0; c < 22; c++) maze.push(con.nameTable(c, r + 2));
    assert.deepEqual(maze, expectedCells(level), `${label}: maze`);
    const palette = [...ownEntry(level), ...sharedBlock.slice(4)];
    palette[16] = palette[0];
    for (const at of [20, 24, 28]) palette[at] = palette[at - 16];
    assert.deepEqual(con.palette(), palette.map((v) => v & 0x3f), `${label}: palette`);
    assertLevelMatchesCore(con, rom, core, level, stage, label.replace(/ /g, "-"));
    // The redrawn pellet is what the console draws for a pellet cell.
    const cell = maze.findIndex((t, i) => t === 3 && i % 22 < 16);
    const master = con.masterPalette();
    for (let i = 0; i < 64; i++) {
      const x = (cell % 22) * 8 + (i % 8);
      const y = Math.floor(cell / 22) * 8 + Math.floor(i / 8) + MAZE_TOP;
      assert.equal(con.pixel(x, y), master[palette[pellet[i]]], `${label}: pellet pixel ${i}`);
    }
    con.press(Controller.BUTTON_SELECT);
    stage += 1;
  }
});

test("saving changes nothing but the edited places", () => {
  const rom = readFileSync(join(dir, "edited.nes"));
  assert.equal(rom.length, stock.length);
  const chr = 16 + 2 * 16384;
  const allowed = [
    [hex(g.levelpointers), hex(g.levelpointers) + 2 * levels],
    [install, install + routine.length],
    [hex(g.asmhackjsr), hex(g.asmhackjsr) + 3],
    [pointerAt(stock, hex(g.palettepointer)), pointerAt(stock, hex(g.palettepointer)) + 32],
    [hex(g.startstage), hex(g.startstage) + 1],
    [hex(g.startinglives), hex(g.startinglives) + 1],
    [hex(g.startingscore), hex(g.startingscore) + 6],
    [hex(g.startingposx), hex(g.startingposx) + 1],
    [hex(g.startingposy), hex(g.startingposy) + 1],
    [chr + 3 * 16, chr + 4 * 16],
  ];
  const fs = readDataFile(dataFile).freespace;
  for (let n = 0; n < parseInt(fs.numberoffreespace, 10); n++) {
    allowed.push([hex(fs[`freespace${n}offset`]), hex(fs[`freespace${n}endoffset`]) + 1]);
  }
  for (let i = 0; i < rom.length; i++) {
    if (rom[i] === stock[i]) continue;
    assert.ok(allowed.some(([from, to]) => i >= from && i < to), `byte ${i.toString(16)} changed`);
  }
});

test("the free space holds eight different mazes, but not eight of the longest", () => {
  // One cell changed in each level makes all eight mazes different.
  const different = join(dir, "different.nes");
  copyFileSync(stockPath, different);
  const lines = [`open ${different}`, `install ${routinePath}`];
  for (let level = 0; level < levels; level++) lines.push(`select ${level}`, `paint 1 ${level + 1} 0`);
  writeFileSync(script(), lines.concat("save").join("\n"));
  runHelper(helper, ["edit", dataFile, script()]);
  const rom = readFileSync(different);
  const starts = new Set();
  for (let level = 0; level < levels; level++) {
    const start = pointerAt(rom, hex(g.levelpointers) + 2 * level);
    const cells = stockCells(level);
    cells[(level + 1) * 22 + 1] = 0;
    assert.deepEqual(decodeMaze(rom, start), cells, `level ${level + 1}`);
    starts.add(start);
  }
  assert.equal(starts.size, levels, "eight copies");

  // Eight mazes of 594 bytes find no room, and the file stays as it was.
  const longest = join(dir, "longest.nes");
  copyFileSync(stockPath, longest);
  const worst = [`open ${longest}`];
  for (let level = 0; level < levels; level++) worst.push(`worst ${level}`);
  writeFileSync(script(), worst.concat("save-fails").join("\n"));
  runHelper(helper, ["edit", dataFile, script()]);
  assert.ok(readFileSync(longest).equals(stock));
});

function script() {
  return join(dir, "script.txt");
}
