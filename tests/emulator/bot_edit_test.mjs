// Mazes edited through the core and saved are still games: the bot clears a
// maze with walls removed and added, pellets added and the start moved off the
// middle of its cell; a maze with a pellet walled off never clears, and the bot
// names the pellet it could not reach, as korvix-cli check does.
//   node bot_edit_test.mjs HELPER korvix-demo.nes "Korvix Demo.ini" palhack.bin korvix-cli
import { test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Console, readDataFile, hex, rowText } from "./nes_harness.mjs";
import { coreDrawing, runHelper, writeMasterPalette } from "./core_compare.mjs";
import {
  CLASS, FRAME_LIMIT, MazeGraph, RAM, STATE, cellName, planRoute, playRoute, playerCell,
  pressStart, unreachableByCheck,
} from "./maze_bot.mjs";

const [helper, stockPath, dataFile, routine, cli] = process.argv.slice(2);
const dir = mkdtempSync(join(tmpdir(), "korvix-bot-edit-"));
process.on("exit", () => rmSync(dir, { recursive: true, force: true }));

const g = readDataFile(dataFile).general;
const WALL = 16;
const PELLET = 3;
const POWER = 4;
const BLANK = 0;

// Edits level 1 (the level of the starting stage) through the core, saves, and
// returns the saved ROM with what the core reads back from it.
function editAndSave(name, lines) {
  const path = join(dir, `${name}.nes`);
  copyFileSync(stockPath, path);
  const script = join(dir, `${name}.txt`);
  writeFileSync(script, [`open ${path}`, `install ${routine}`, "select 0", ...lines, "save"]
    .join("\n") + "\n");
  runHelper(helper, ["edit", dataFile, script]);
  const rom = readFileSync(path);
  const pal = join(dir, "jsnes.pal");
  writeMasterPalette(new Console(rom), pal);
  const core = coreDrawing(helper, path, dataFile, pal, dir);
  assert.equal(rom[hex(g.startstage)], 1, "the edited level is the first one played");
  const classes = Array.from(rom.subarray(hex(g.tileclasses), hex(g.tileclasses) + 64));
  const graph = new MazeGraph(core.Levels[0].Cells, classes);
  const start = playerCell(core.StartX, core.StartY + 16);
  return { path, rom, core, graph, classes, start, plan: planRoute(graph, start) };
}

function play(game) {
  const con = new Console(game.rom);
  con.run(30);
  const startFrames = pressStart(con);
  const result = playRoute(con, game.graph, game.plan.route, FRAME_LIMIT - startFrames);
  return { con, ram: con.nes.cpu.mem, ...result, frames: startFrames + result.frames };
}

test("the bot clears a maze edited and saved through the core", () => {
  const painted = [
    [11, 1, PELLET], [11, 5, POWER], [11, 17, BLANK],  // walls taken out
    [5, 3, WALL], [16, 23, WALL],                     // corridors walled up
  ];
  // The start moves to column 2, row 25, its centre 2 pixels right of and 1
  // line above the middle of the cell.
  const game = editAndSave("edited", [
    ...painted.map(([x, y, t]) => `paint ${x} ${y} ${t}`), "start 14 195",
  ]);
  const cells = game.core.Levels[0].Cells;
  for (const [x, y, t] of painted) assert.equal(cells[y * 22 + x], t, `cell ${x}, ${y} saved`);
  assert.deepEqual(game.start, { col: 2, row: 25 });
  assert.deepEqual(game.plan.unreachable, []);
  assert.ok(game.plan.route.some((c) => c.col === 11 && c.row === 1), "the route takes the new way");
  assert.deepEqual(checkUnreachable(game.path), [], "the maze check agrees");

  const { con, ram, cleared, frames } = play(game);
  assert.ok(cleared, `not cleared in ${FRAME_LIMIT} frames`);
  console.log(`edited level 1: ${frames} frames from Start to cleared`);
  con.run(2);
  assert.equal(ram[RAM.GameState], STATE.CLEARED);
  const points = cells.reduce((sum, t) =>
    sum + (game.classes[t] === CLASS.PELLET ? 10 : game.classes[t] === CLASS.POWER ? 50 : 0), 0);
  const score = String(Number(game.core.Score.join("")) + points).padStart(6, "0");
  assert.equal(rowText(con, 4, 24, 30), score);
});

// What korvix-cli check finds unreachable in level 1 of a ROM.
const checkUnreachable = (path) => unreachableByCheck(cli, path, dataFile, 1);

test("a walled-off pellet and one in the margin column are never eaten; bot and check name them", () => {
  // Walls on both open sides of the power pellet at column 2, row 19; a pellet
  // in column 0 beside a cell of column 1 opened to the maze.
  const game = editAndSave("walled", [
    `paint 3 19 ${WALL}`, `paint 2 18 ${WALL}`, `paint 1 3 ${PELLET}`, `paint 0 3 ${PELLET}`,
  ]);
  const { unreachable } = game.plan;
  const report = `${unreachable.length} ${unreachable.length === 1 ? "pellet" : "pellets"} ` +
    `cannot be reached: ${unreachable.map(cellName).join(", ")}`;
  console.log(`bot: ${report}`);
  assert.equal(report, "2 pellets cannot be reached: col 0 row 3, col 2 row 19");
  assert.equal(game.graph.classOf(2, 19), CLASS.POWER);
  assert.deepEqual(checkUnreachable(game.path), unreachable, "the maze check agrees");

  const { con, ram, cleared, routeDone } = play(game);
  assert.ok(routeDone, "every other pellet was eaten");
  assert.ok(!cleared, `cleared within ${FRAME_LIMIT} frames`);
  assert.equal(ram[RAM.GameState], STATE.PLAYING);
  assert.equal(ram[RAM.PelletsLeft] + 256 * ram[RAM.PelletsLeft + 1], 2);
  assert.equal(con.nameTable(2, 19 + 2), POWER, "the walled-off pellet is still on screen");
  assert.equal(con.nameTable(0, 3 + 2), PELLET, "the margin's pellet is still on screen");
  assert.equal(con.nameTable(1, 3 + 2), BLANK, "its neighbour was eaten");
});
