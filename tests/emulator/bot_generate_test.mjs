// Generated mazes are games that can be won: korvix-cli generate makes new mazes for
// the first four levels of the demo (with 0, 1 and 2 tunnels), and for each the bot
// plans a route through the cells the core reads, plays it with the joypad and clears
// the level within the frame limit; the console's pellet count and the maze check
// agree with the bot.
//   node bot_generate_test.mjs HELPER korvix-demo.nes "Korvix Demo.ini" palhack.bin korvix-cli
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Console, Controller, readDataFile, hex } from "./nes_harness.mjs";
import { coreDrawing, runHelper, writeMasterPalette } from "./core_compare.mjs";
import {
  CLASS, FRAME_LIMIT, MazeGraph, RAM, STATE, planRoute, playRoute, playerCell, pressStart,
  unreachableByCheck,
} from "./maze_bot.mjs";

const [helper, stockPath, dataFile, routine, cli] = process.argv.slice(2);
const dir = mkdtempSync(join(tmpdir(), "korvix-bot-generate-"));
process.on("exit", () => rmSync(dir, { recursive: true, force: true }));

const g = readDataFile(dataFile).general;
const path = join(dir, "generated.nes");
copyFileSync(stockPath, path);
writeFileSync(join(dir, "open.txt"), `open ${path}\ninstall ${routine}\nsave\n`);
runHelper(helper, ["edit", dataFile, join(dir, "open.txt")]);
const stockPal = join(dir, "stock.pal");
writeMasterPalette(new Console(readFileSync(path)), stockPal);
const stock = coreDrawing(helper, path, dataFile, stockPal, dir);

// Level, seed, tunnel pairs.
const GENERATED = [[1, 2027, 1], [2, 31, 0], [3, 4242, 2], [4, 7, 1]];
for (const [level, seed, tunnels] of GENERATED) {
  execFileSync(cli, ["generate", path, String(level), "--seed", String(seed), "--tunnels",
    String(tunnels), "--data", dataFile]);
}
const rom = readFileSync(path);
const classes = Array.from(rom.subarray(hex(g.tileclasses), hex(g.tileclasses) + 64));
const pal = join(dir, "jsnes.pal");
writeMasterPalette(new Console(rom), pal);
const core = coreDrawing(helper, path, dataFile, pal, dir);

test("the generated mazes are new and the other levels as they were", () => {
  for (let level = 0; level < core.NumberOfLevels; level++) {
    const same = core.Levels[level].Cells.every((t, i) => t === stock.Levels[level].Cells[i]);
    assert.equal(same, level >= GENERATED.length, `level ${level + 1}`);
  }
});

for (const [level, seed, tunnels] of GENERATED) {
  test(`the bot clears generated level ${level} (seed ${seed}, ${tunnels} tunnels)`, () => {
    const cells = core.Levels[level - 1].Cells;
    const graph = new MazeGraph(cells, classes);
    let wraps = 0;
    for (let row = 0; row < 27; row++) wraps += graph.rowWraps(row) ? 1 : 0;
    assert.equal(wraps, tunnels);
    const start = playerCell(core.StartX, core.StartY + 16);
    const plan = planRoute(graph, start);
    assert.deepEqual(plan.unreachable, []);
    assert.deepEqual(unreachableByCheck(cli, path, dataFile, level), []);

    const con = new Console(rom);
    con.run(30);
    for (let i = 1; i < level; i++) con.press(Controller.BUTTON_RIGHT);
    const ram = con.nes.cpu.mem;
    const startFrames = pressStart(con);
    assert.equal(ram[RAM.CurrentLevel], level - 1);
    const pellets = cells.filter((t) => [CLASS.PELLET, CLASS.POWER].includes(classes[t])).length;
    assert.equal(ram[RAM.PelletsLeft] + 256 * ram[RAM.PelletsLeft + 1], pellets);

    const result = playRoute(con, graph, plan.route, FRAME_LIMIT - startFrames);
    assert.ok(result.cleared, `level ${level} not cleared in ${FRAME_LIMIT} frames`);
    console.log(`generated level ${level}: ${startFrames + result.frames} frames from Start ` +
      `to cleared (route of ${plan.route.length} cells, ${pellets} pellets)`);
    con.run(2);
    assert.equal(ram[RAM.GameState], STATE.CLEARED);
    assert.equal(ram[RAM.PelletsLeft] + ram[RAM.PelletsLeft + 1], 0);
  });
}
