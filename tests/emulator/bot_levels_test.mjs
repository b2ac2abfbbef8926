// The demo cartridge as the editor saves it is a game that can be won: for every
// level a bot plans a route through the maze cells the core reads, plays it
// with the joypad and clears the level within a frame limit. Every eaten pellet
// is blank on screen and counted in the score; after a short pause the next
// level (after the last, the first) shows with its own colours and the player
// at the start. Prints the frames from Start to the level cleared.
// The maze check's verdict on each level is the bot's.
//   node bot_levels_test.mjs HELPER korvix-demo.nes "Korvix Demo.ini" palhack.bin korvix-cli
import { test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Console, Controller, readDataFile, hex, rowText } from "./nes_harness.mjs";
import { assertLevelMatchesCore, coreDrawing, runHelper, writeMasterPalette } from "./core_compare.mjs";
import {
  CLASS, FRAME_LIMIT, MazeGraph, RAM, STATE, planRoute, playRoute, playerCell, pressStart,
  unreachableByCheck,
} from "./maze_bot.mjs";

const [helper, stockPath, dataFile, routine, cli] = process.argv.slice(2);
const dir = mkdtempSync(join(tmpdir(), "korvix-bot-"));
process.on("exit", () => rmSync(dir, { recursive: true, force: true }));

const g = readDataFile(dataFile).general;
const opened = join(dir, "opened.nes");
copyFileSync(stockPath, opened);
writeFileSync(join(dir, "open.txt"), `open ${opened}\ninstall ${routine}\nsave\n`);
runHelper(helper, ["edit", dataFile, join(dir, "open.txt")]);
const rom = readFileSync(opened);
const classes = Array.from(rom.subarray(hex(g.tileclasses), hex(g.tileclasses) + 64));
const pal = join(dir, "jsnes.pal");
writeMasterPalette(new Console(rom), pal);
const core = coreDrawing(helper, opened, dataFile, pal, dir);
const levels = core.NumberOfLevels;

function addToScore(digits, points) {
  const value = Number(digits.join("")) + points;
  return String(value % 1000000).padStart(6, "0").split("").map(Number);
}

function mazeOnScreen(con) {
  const cells = [];
  for (let row = 0; row < 27; row++) {
    for (let col = 0; col < 22; col++) cells.push(con.nameTable(col, row + 2));
  }
  return cells;
}

const figures = [];

for (let level = 0; level < levels; level++) {
  test(`the bot clears level ${level + 1}`, () => {
    const cells = core.Levels[level].Cells;
    const graph = new MazeGraph(cells, classes);
    const start = playerCell(core.StartX, core.StartY + 16);
    const plan = planRoute(graph, start);
    assert.deepEqual(plan.unreachable, [], "every pellet of a demo maze can be reached");
    assert.deepEqual(unreachableByCheck(cli, opened, dataFile, level + 1), plan.unreachable,
      "the maze check agrees with the bot");

    // The title's Right key chooses the level's stage.
    const con = new Console(rom);
    con.run(30);
    const stage = level + core.StartStage;
    for (let i = 0; i < level; i++) con.press(Controller.BUTTON_RIGHT);
    const ram = con.nes.cpu.mem;
    const startFrames = pressStart(con);
    assert.equal(ram[RAM.CurrentLevel], level);
    const pellets = cells.filter((t) => classes[t] === CLASS.PELLET).length;
    const powers = cells.filter((t) => classes[t] === CLASS.POWER).length;
    assert.equal(ram[RAM.PelletsLeft] + 256 * ram[RAM.PelletsLeft + 1], pellets + powers);

    const result = playRoute(con, graph, plan.route, FRAME_LIMIT - startFrames);
    assert.ok(result.cleared, `level ${level + 1} not cleared in ${FRAME_LIMIT} frames`);
    figures.push([level + 1, startFrames + result.frames, plan.route.length]);

    // The last pellet's cell is written at the next vertical blank.
    con.run(2);
    assert.equal(ram[RAM.GameState], STATE.CLEARED);
    assert.equal(ram[RAM.PelletsLeft] + ram[RAM.PelletsLeft + 1], 0);
    const eaten = cells.map((t) => ([CLASS.PELLET, CLASS.POWER].includes(classes[t]) ? 0 : t));
    assert.deepEqual(mazeOnScreen(con), eaten, "every pellet blank on screen, nothing else changed");
    assert.deepEqual(Array.from(ram.slice(RAM.Cells, RAM.Cells + 594)), eaten);
    const score = addToScore(core.Score, 10 * pellets + 50 * powers);
    assert.deepEqual(Array.from(ram.slice(RAM.Score, RAM.Score + 6)), score);
    assert.equal(rowText(con, 4, 24, 30), score.join(""), "the panel's score");

    // A short pause with the cleared maze, then the next level.
    let pause = 2;
    while (ram[RAM.GameState] !== STATE.PLAYING) {
      assert.ok(pause < 300, "the next level comes");
      if (pause < 30) assert.deepEqual(mazeOnScreen(con), eaten, `the cleared maze at frame ${pause}`);
      con.run(1);
      pause++;
    }
    assert.ok(pause >= 30, `a pause of ${pause} frames`);
    const next = (level + 1) % levels;
    assert.equal(ram[RAM.CurrentLevel], next);
    con.run(1);
    assertLevelMatchesCore(con, rom, core, next, stage + 1, `after-level${level + 1}`, score);
    assert.deepEqual([ram[RAM.PlayerX], ram[RAM.PlayerY]], [core.StartX, core.StartY + 16]);
  });
}

test("frames from Start to the level cleared", () => {
  for (const [level, frames, cells] of figures) {
    console.log(`level ${level}: ${frames} frames from Start to cleared (route of ${cells} cells)`);
  }
  assert.equal(figures.length, levels);
});
