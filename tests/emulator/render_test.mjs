// For every level of the demo cartridge as the editor opens it (palette routine
// installed), the emulator's maze area equals what the core draws, the player
// stands at the start position and the panel shows the starting values.
//   node render_test.mjs HELPER korvix-demo.nes "Korvix Demo.ini" palhack.bin
import { test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Console, Controller, readDataFile, hex } from "./nes_harness.mjs";
import { assertLevelMatchesCore, coreDrawing, runHelper, writeMasterPalette } from "./core_compare.mjs";

const [helper, stockPath, dataFile, routine] = process.argv.slice(2);
const dir = mkdtempSync(join(tmpdir(), "korvix-render-"));
process.on("exit", () => rmSync(dir, { recursive: true, force: true }));

test("every level shows what the core draws", () => {
  const opened = join(dir, "opened.nes");
  copyFileSync(stockPath, opened);
  const script = join(dir, "open.txt");
  writeFileSync(script, `open ${opened}\ninstall ${routine}\nsave\n`);
  runHelper(helper, ["edit", dataFile, script]);
  const rom = readFileSync(opened);
  // Packing the stock mazes again puts every byte back where it was: only the
  // palette routine and its call are new.
  const g = readDataFile(dataFile).general;
  const install = hex(g.asmhackinstalloffset);
  const routineSize = readFileSync(routine).length;
  const call = hex(g.asmhackjsr);
  const stock = readFileSync(stockPath);
  for (let i = 0; i < rom.length; i++) {
    const inRoutine = i >= install && i < install + routineSize;
    const inCall = i >= call && i < call + 3;
    if (!inRoutine && !inCall) assert.equal(rom[i], stock[i], `byte ${i.toString(16)}`);
  }

  const con = new Console(rom);
  const pal = join(dir, "jsnes.pal");
  writeMasterPalette(con, pal);
  const core = coreDrawing(helper, opened, dataFile, pal, dir);
  const levels = core.NumberOfLevels;
  assert.equal(levels, 8);

  con.run(30);
  con.press(Controller.BUTTON_START);
  let stage = core.StartStage;
  const seen = new Set();
  for (let step = 0; step < levels; step++) {
    const level = (((stage - 1) % levels) + levels) % levels;
    assertLevelMatchesCore(con, rom, core, level, stage, `level${level + 1}`);
    seen.add(level);
    con.press(Controller.BUTTON_SELECT);
    stage = (stage + 1) & 0xff;
  }
  assert.equal(seen.size, levels);
});
