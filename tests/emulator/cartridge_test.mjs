// The stock demo cartridge as the editor expects it: the layout its data file
// describes, mazes that hold the ghost trap, a mirror table whose partners
// really are mirror images, and tile classes that make the mazes playable.
//   node cartridge_test.mjs korvix-demo.nes "Korvix Demo.ini" MirrorSetup.ini
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { readDataFile, hex, pointerAt, decodeMaze } from "./nes_harness.mjs";
import { CLASS, MazeGraph, playerCell } from "./maze_bot.mjs";

const [romPath, dataPath, mirrorPath] = process.argv.slice(2);
const rom = readFileSync(romPath);
const data = readDataFile(dataPath);
const g = data.general;
const levels = parseInt(g.numberoflevels, 10);
const chr = 16 + 2 * 16384;

const GHOST_TRAP = [
  [31, 23, 9, 22, 29],
  [17, 0, 0, 0, 17],
  [17, 0, 0, 0, 17],
  [30, 16, 16, 16, 28],
];

function pointers() {
  return Array.from({ length: levels }, (_, i) => pointerAt(rom, hex(g.levelpointers) + 2 * i));
}

test("an NROM image of two PRG banks and one CHR bank", () => {
  assert.equal(rom.length, 40976);
  assert.deepEqual([...rom.subarray(0, 8)], [0x4e, 0x45, 0x53, 0x1a, 2, 1, 0, 0]);
  assert.equal(parseInt(data.mapper.prgsize, 10), 2);
  assert.equal(parseInt(data.mapper.chrsize, 10), 1);
  assert.equal(parseInt(data.mapper.mappernum, 10), 0);
});

test("eight levels share four packed mazes inside the first free range", () => {
  const fs = data.freespace;
  const ranges = [0, 1].map((n) => [hex(fs[`freespace${n}offset`]), hex(fs[`freespace${n}endoffset`])]);
  assert.equal(parseInt(fs.numberoffreespace, 10), 2);
  const starts = pointers();
  assert.equal(levels, 8);
  assert.equal(new Set(starts).size, 4);
  // The stock mazes lie back to back from the start of range 0; the rest of
  // both ranges is free.
  let end = ranges[0][0];
  for (const start of [...new Set(starts)].sort((a, b) => a - b)) {
    assert.equal(start, end, "mazes packed back to back");
    const cells = decodeMaze(rom, start);
    let size = 0;
    for (let n = 0; n < 594; size++) n += (rom[start + size] >> 6) + 1;
    assert.equal(cells.length, 594);
    end = start + size;
  }
  for (let i = end; i <= ranges[0][1]; i++) assert.equal(rom[i], 0xff);
  for (let i = ranges[1][0]; i <= ranges[1][1]; i++) assert.equal(rom[i], 0xff);
  // Everything lies in the first PRG bank, the bank of the pointer table.
  for (const [from, to] of ranges) assert.ok(from >= 16 && to < 16400);
  assert.ok(hex(g.levelpointers) < 16400 && hex(g.palettepointer) < 16400);
});

test("every stock maze holds the ghost trap and a blank first column", () => {
  for (const [level, start] of pointers().entries()) {
    const cells = decodeMaze(rom, start);
    GHOST_TRAP.forEach((row, i) => {
      assert.deepEqual(cells.slice(251 + 22 * i, 256 + 22 * i), row, `level ${level + 1}`);
    });
    for (let r = 0; r < 27; r++) assert.equal(cells[22 * r], 0);
    assert.ok(cells.every((t) => t < 64));
  }
});

test("mirror partners are mirror images of each other", () => {
  const partner = Array.from({ length: 64 }, (_, t) => t);
  for (const line of readFileSync(mirrorPath, "latin1").split(/\r?\n/)) {
    const m = /^(\d+)=(\d+)$/.exec(line.trim());
    if (m) partner[Number(m[1])] = Number(m[2]);
  }
  const pixels = (t) => Array.from({ length: 64 }, (_, i) => {
    const at = chr + 16 * t + (i >> 3);
    const bit = 7 - (i & 7);
    return ((rom[at] >> bit) & 1) | (((rom[at + 8] >> bit) & 1) << 1);
  });
  const flipped = (p) => p.map((_, i) => p[(i & ~7) | (7 - (i & 7))]);
  for (let t = 0; t < 64; t++) {
    assert.equal(partner[partner[t]], t, `partner of the partner of ${t}`);
    if (partner[t] !== t) assert.deepEqual(pixels(partner[t]), flipped(pixels(t)), `tile ${t}`);
  }
  // The ghost house corners and the walls beside its door swap sides.
  for (const [a, b] of [[31, 29], [23, 22], [30, 28]]) assert.equal(partner[a], b);
  for (const t of [9, 16, 17, 0, 3, 4]) assert.equal(partner[t], t);
});

test("the tile class table: blank and floor are paths, the gates tunnels, the rest as drawn", () => {
  const at = hex(g.tileclasses);
  assert.ok(at >= 16 && at + 64 <= 16400, "in the first PRG bank");
  const fs = data.freespace;
  for (let n = 0; n < parseInt(fs.numberoffreespace, 10); n++) {
    const [from, to] = [hex(fs[`freespace${n}offset`]), hex(fs[`freespace${n}endoffset`])];
    assert.ok(at + 64 <= from || at > to, `clear of free range ${n}`);
  }
  const expected = Array(64).fill(CLASS.WALL);
  expected[0] = expected[2] = CLASS.PATH;
  expected[3] = CLASS.PELLET;
  expected[4] = CLASS.POWER;
  expected[7] = expected[8] = CLASS.TUNNEL;
  expected[9] = CLASS.DOOR;
  assert.deepEqual(Array.from(rom.subarray(at, at + 64)), expected);
});

test("every stock maze: tunnels open on both sides, the start on a path", () => {
  const classes = Array.from(rom.subarray(hex(g.tileclasses), hex(g.tileclasses) + 64));
  const start = playerCell(rom[hex(g.startingposx)], rom[hex(g.startingposy)]);
  for (const [level, at] of pointers().entries()) {
    const graph = new MazeGraph(decodeMaze(rom, at), classes);
    let tunnels = 0;
    for (let row = 0; row < 27; row++) {
      const edges = [graph.classOf(1, row), graph.classOf(21, row)];
      const open = edges.filter((c) => c === CLASS.TUNNEL).length;
      assert.notEqual(open, 1, `level ${level + 1} row ${row}: a tunnel open on one side`);
      if (open === 2) tunnels++;
    }
    assert.ok(tunnels >= 1, `level ${level + 1} has a tunnel`);
    assert.ok(graph.walkable(start.col, start.row), `level ${level + 1}: start on a path`);
  }
});
