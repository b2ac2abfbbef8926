// How the player runs, on the first stock maze: a pixel a frame, a stop at a
// wall, a turn pressed a few pixels before a crossing taken there (and not
// earlier), a turn into a wall refused, a reversal at once, and the tunnel
// wrapping from the first maze column to the last.
//   node player_test.mjs korvix-demo.nes "Korvix Demo.ini"
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { Console, Controller, readDataFile, hex, pointerAt, decodeMaze } from "./nes_harness.mjs";
import { HEADING, MazeGraph, RAM, playRoute, playerCell, pressStart } from "./maze_bot.mjs";

const [romPath, dataPath] = process.argv.slice(2);
const rom = readFileSync(romPath);
const g = readDataFile(dataPath).general;
const { BUTTON_UP: UP, BUTTON_DOWN: DOWN, BUTTON_LEFT: LEFT, BUTTON_RIGHT: RIGHT } = Controller;

// The start of the stock mazes is the middle of column 11, row 15. In the
// first maze row 15 is open from column 7 to 15. Running left from the start,
// column 8 is the first with a path above, column 7 the first with a path
// below and the last before a wall.
const START_X = 84;
const START_Y = 132;
const middleOf = (col) => col * 8 + 4 - 8;  // PlayerX with the centre in the middle of a column
const UP_CROSSING_X = middleOf(8);
const WALL_STOP_X = middleOf(7);

function game() {
  assert.deepEqual([rom[hex(g.startingposx)], rom[hex(g.startingposy)]], [START_X, START_Y]);
  const con = new Console(rom);
  con.run(30);
  pressStart(con);
  return con;
}

// Holds `buttons` (a function of the frame and the state) and records the
// player after each frame.
function run(con, frames, buttons) {
  const ram = con.nes.cpu.mem;
  const seen = [];
  let held = [];
  for (let f = 0; f < frames; f++) {
    const state = { x: ram[RAM.PlayerX], y: ram[RAM.PlayerY], dir: ram[RAM.Direction] };
    const want = buttons(f, state);
    for (const b of held) if (!want.includes(b)) con.nes.buttonUp(1, b);
    for (const b of want) if (!held.includes(b)) con.nes.buttonDown(1, b);
    held = want;
    con.nes.frame();
    seen.push({ x: ram[RAM.PlayerX], y: ram[RAM.PlayerY], dir: ram[RAM.Direction] });
  }
  for (const b of held) con.nes.buttonUp(1, b);
  return seen;
}

test("the player stands at the start until the D-pad moves it", () => {
  const con = game();
  const seen = run(con, 60, () => []);
  assert.ok(seen.every((s) => s.x === START_X && s.y === START_Y && s.dir === 0));
});

test("a pixel a frame, and a stop in the middle of the cell before a wall", () => {
  const seen = run(game(), 60, () => [LEFT]);
  const moving = seen.findIndex((s) => s.x !== START_X);
  for (let f = moving; f < seen.length; f++) {
    assert.equal(seen[f].x, Math.max(START_X - 1 - (f - moving), WALL_STOP_X), `frame ${f}`);
    assert.equal(seen[f].y, START_Y);
  }
  assert.equal(seen.at(-1).dir, HEADING.LEFT, "still facing the wall");
});

test("a turn pressed up to three pixels before the crossing is taken there", () => {
  for (const early of [1, 3, 6, 10]) {
    const seen = run(game(), 60, (f, s) => (s.x <= UP_CROSSING_X + early && s.dir ? [UP] : [LEFT]));
    const turn = seen.findIndex((s) => s.dir === HEADING.UP);
    assert.ok(turn > 0, `pressed ${early} pixels early: no turn`);
    // Where the player stood in the frame that took the turn.
    const takenAt = seen[turn - 1].x;
    assert.equal(takenAt, UP_CROSSING_X + Math.min(early, 3), `pressed ${early} pixels early`);
    // The corner is cut: the player reaches the column's middle while climbing.
    const after = seen.slice(turn);
    assert.equal(after[5].x, UP_CROSSING_X);
    after.slice(1, 20).forEach((s, i) => assert.equal(s.y, after[0].y - 1 - i));
  }
});

test("a turn towards a wall is not taken; the player runs on and turns where it can", () => {
  // Down is held all the way from the start: the cells below row 15 are walls
  // from column 8 to 14.
  const seen = run(game(), 60, (f, s) => (s.dir ? [DOWN] : [LEFT]));
  const turn = seen.findIndex((s) => s.dir === HEADING.DOWN);
  assert.ok(seen.slice(0, turn).every((s) => s.y === START_Y));
  assert.equal(playerCell(seen[turn].x, seen[turn].y).col, 7);
  assert.equal(seen.at(-1).x, WALL_STOP_X);
  assert.ok(seen.at(-1).y > START_Y);
});

test("a reversal is taken at once, anywhere in a cell", () => {
  const seen = run(game(), 30, (f) => (f < 13 ? [LEFT] : [RIGHT]));
  const least = Math.min(...seen.map((s) => s.x));
  const back = seen.findIndex((s) => s.dir === HEADING.RIGHT);
  assert.equal(seen[back - 1].x, least, "no pixel more to the left after Right");
  assert.equal(seen[back].x, least + 1);
  assert.notEqual(least % 8, 4, "the reversal came between two cell middles");
});

test("the tunnel row wraps from the first maze column to the last and back", () => {
  const cells = decodeMaze(rom, pointerAt(rom, hex(g.levelpointers)));
  const classes = Array.from(rom.subarray(hex(g.tileclasses), hex(g.tileclasses) + 64));
  const graph = new MazeGraph(cells, classes);
  assert.ok(graph.rowWraps(13));
  // To the tunnel's left end, then on to the left.
  const con = game();
  const path = graph.search(playerCell(START_X, START_Y));
  const route = [];
  for (let c = { col: 2, row: 13 }; c; c = path.before.get(path.key(c))) route.unshift(c);
  assert.ok(playRoute(con, graph, route.slice(1), 600, { untilRouteEnd: true }).routeDone);
  const left = run(con, 40, () => [LEFT]);
  const cols = left.map((s) => playerCell(s.x, s.y).col);
  const wrap = cols.indexOf(21);
  assert.ok(wrap > 0, "reached the last column");
  assert.equal(cols[wrap - 1], 1, "straight from the first maze column");
  assert.deepEqual([left[wrap - 1].x, left[wrap].x], [0, 167], "one pixel on, across the edge");
  assert.ok(!cols.includes(0), "never in the margin column");
  const right = run(con, 60, () => [RIGHT]);
  const back = right.findIndex((s) => s.x === 0);
  assert.ok(back > 0 && right[back - 1].x === 167, "and back the other way");
  // Every pellet of the row is eaten on both sides.
  for (const col of [2, 3, 4, 20, 19]) assert.equal(con.nameTable(col, 13 + 2), 0, `column ${col}`);
});
