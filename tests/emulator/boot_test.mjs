// The stock demo cartridge boots to its title screen in the title palette, and
// Start shows the level of the starting stage; the title's stage keys step and
// wrap, and Select skips a level during play.
//   node boot_test.mjs korvix-demo.nes "Korvix Demo.ini" palhack.bin
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import {
  Console, Controller, readDataFile, hex, pointerAt, decodeMaze, rowText,
} from "./nes_harness.mjs";

const [romPath, dataPath, routinePath] = process.argv.slice(2);
const stockRom = readFileSync(romPath);
const data = readDataFile(dataPath);
const g = data.general;
const levels = parseInt(g.numberoflevels, 10);

// What the loaders leave in palette memory: the backdrop cells shared by the
// sprite half show the background half's entries.
function shownPalette(block) {
  return block.map((v, i) => (i >= 16 && i % 4 === 0 ? block[i - 16] : v) & 0x3f);
}

function paletteBlock(rom, key) {
  const at = pointerAt(rom, hex(g[key]));
  return Array.from(rom.subarray(at, at + 32));
}

function mazeOnScreen(con) {
  const cells = [];
  for (let row = 0; row < 27; row++) {
    for (let col = 0; col < 22; col++) cells.push(con.nameTable(col, row + 2));
  }
  return cells;
}

function levelCells(rom, level) {
  return decodeMaze(rom, pointerAt(rom, hex(g.levelpointers) + 2 * level));
}

function panelNumber(con, row) {
  return parseInt(rowText(con, row, 24, 32).trim(), 10);
}

// The stage the title screen offers: the number after "STAGE".
function titleStage(con) {
  const m = /STAGE +(\d+)/.exec(rowText(con, 14));
  return m ? parseInt(m[1], 10) : NaN;
}

function boot(rom) {
  const con = new Console(rom);
  con.run(30);
  return con;
}

test("the title screen shows the name and PUSH START in the title palette", () => {
  const con = boot(stockRom);
  const title = paletteBlock(stockRom, "titlepalettepointer");
  assert.deepEqual(con.palette(), shownPalette(title));
  const texts = Array.from({ length: 30 }, (_, r) => rowText(con, r)).join("\n");
  assert.match(texts, /KORVIX/);
  assert.match(texts, /PUSH START/);
  // Every pixel is a colour of the title's background sub-palettes.
  const master = con.masterPalette();
  const allowed = new Set(title.slice(0, 16).map((i) => master[i & 0x3f]));
  const seen = new Set();
  for (let y = 0; y < 240; y++) {
    for (let x = 0; x < 256; x++) {
      const c = con.pixel(x, y);
      assert.ok(allowed.has(c), `pixel (${x}, ${y}) is ${c.toString(16)}`);
      seen.add(c);
    }
  }
  assert.ok(seen.size >= 2, "text is drawn");
  // The title waits for Start: other frames change nothing.
  con.run(60);
  assert.match(rowText(con, 18), /PUSH START/);
});

test("Start shows the level of the starting stage with the level palette", () => {
  for (const stage of [1, 3, 10, 0]) {
    const rom = Buffer.from(stockRom);
    rom[hex(g.startstage)] = stage;
    const con = boot(rom);
    con.press(Controller.BUTTON_START);
    const level = (((stage - 1) % levels) + levels) % levels;
    assert.deepEqual(mazeOnScreen(con), levelCells(rom, level), `stage ${stage}`);
    assert.deepEqual(con.palette(), shownPalette(paletteBlock(rom, "palettepointer")));
    assert.equal(panelNumber(con, 12), stage);
  }
});

test("on the title Select and Right choose the next stage, Left the previous, wrapping", () => {
  const first = stockRom[hex(g.startstage)];
  const steps = [
    Controller.BUTTON_RIGHT, Controller.BUTTON_SELECT, Controller.BUTTON_LEFT,
    Controller.BUTTON_LEFT, Controller.BUTTON_LEFT, Controller.BUTTON_LEFT,
  ];
  for (let i = 0; i < levels; i++) steps.push(Controller.BUTTON_RIGHT);
  const stageAfter = (n) => steps.slice(0, n).reduce(
    (stage, b) => (stage + (b === Controller.BUTTON_LEFT ? -1 : 1)) & 0xff, first);
  const con = boot(stockRom);
  assert.equal(titleStage(con), first);
  steps.forEach((button, i) => {
    con.press(button);
    assert.equal(titleStage(con), stageAfter(i + 1), `after ${i + 1} keys`);
  });
  // Start plays the chosen stage's level; every point of the walk is checked.
  for (let n = 0; n <= steps.length; n++) {
    const game = boot(stockRom);
    for (const button of steps.slice(0, n)) game.press(button);
    game.press(Controller.BUTTON_START);
    const stage = stageAfter(n);
    const level = (((stage - 1) % levels) + levels) % levels;
    assert.deepEqual(mazeOnScreen(game), levelCells(stockRom, level), `stage ${stage}`);
    assert.equal(panelNumber(game, 12), stage);
  }
});

test("Select during play skips to the next level, after the last the first", () => {
  const con = boot(stockRom);
  con.press(Controller.BUTTON_START);
  let stage = stockRom[hex(g.startstage)];
  for (let i = 0; i <= levels; i++) {
    const level = (stage - 1 + levels) % levels;
    assert.deepEqual(mazeOnScreen(con), levelCells(stockRom, level), `stage ${stage}`);
    assert.equal(panelNumber(con, 12), stage);
    con.press(Controller.BUTTON_SELECT);
    stage += 1;
  }
});

test("the stock cartridge has no palette routine and calls its own loader", () => {
  const install = hex(g.asmhackinstalloffset);
  const size = hex(g.asmhackcodesize);
  assert.ok(size > 0);
  assert.ok(stockRom.subarray(install, install + size).every((b) => b === 0xff));
  const call = hex(g.asmhackjsr);
  assert.equal(stockRom[call], 0x20, "a JSR");
  // The signature of the data file is in the ROM.
  const at = hex(data.autocheck.location);
  for (let i = 1; i <= 4; i++) assert.equal(stockRom[at + i - 1], hex(data.autocheck[`auto${i}`]));
});

test("with the palette routine in place every level shows its own colours", () => {
  // Put the routine in as the editor does: its bytes at the install offset and
  // a JSR to it (its address in the bank seen at $C000) at the call.
  const routine = readFileSync(routinePath);
  const rom = Buffer.from(stockRom);
  const install = hex(g.asmhackinstalloffset);
  routine.copy(rom, install);
  const address = install - 16400 + 0xc000;
  rom.set([0x20, address & 0xff, address >> 8], hex(g.asmhackjsr));
  const table = install + hex(g.asmhackpalloc);
  const con = boot(rom);
  con.press(Controller.BUTTON_START);
  const shared = shownPalette(paletteBlock(rom, "palettepointer"));
  const schemes = new Set();
  for (let level = 0; level < levels; level++) {
    const entry = Array.from(rom.subarray(table + 4 * level, table + 4 * level + 4));
    const expected = [...entry, ...shared.slice(4)];
    expected[16] = entry[0];
    assert.deepEqual(con.palette(), expected, `level ${level + 1}`);
    assert.deepEqual(mazeOnScreen(con), levelCells(rom, level));
    schemes.add(entry.join(","));
    con.press(Controller.BUTTON_SELECT);
  }
  assert.equal(schemes.size, levels, "a distinct colour scheme for each level");
});
