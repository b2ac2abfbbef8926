// A bot that plays the demo cartridge: it plans a route through a maze that
// eats every pellet it can reach (breadth-first search over the cells the
// player may enter, tunnels included), then steers the player along it with
// the joypad, reading the player's position from the console's RAM.
import { execFileSync } from "node:child_process";
import { Controller } from "./nes_harness.mjs";

// Tile classes of the ROM's table.
export const CLASS = { WALL: 0, PATH: 1, PELLET: 2, POWER: 3, DOOR: 4, TUNNEL: 5 };

// The cartridge's game state in RAM.
export const RAM = {
  GameState: 0x00, PlayerX: 0x01, PlayerY: 0x02, Direction: 0x03, PelletsLeft: 0x04,
  CurrentLevel: 0x06, Stage: 0x07, Score: 0x08, LevelsCleared: 0x0e, Cells: 0x0300,
};
export const STATE = { TITLE: 0, PLAYING: 1, CLEARED: 2 };
// Direction in RAM: the controller bit of the direction the player runs in.
export const HEADING = { RIGHT: 0x01, LEFT: 0x02, DOWN: 0x04, UP: 0x08 };

// Frames from Start within which a level must be cleared: 100 seconds of play.
// Every demo level needs under half of it.
export const FRAME_LIMIT = 6000;

const COLUMNS = 22;
const ROWS = 27;
const FIRST_COLUMN = 1;  // column 0 is a margin; a row wraps between columns 1 and 21
const LAST_COLUMN = 21;
const MAZE_TOP = 16;

export const cellName = ({ col, row }) => `col ${col} row ${row}`;

export class MazeGraph {
  constructor(cells, classes) {
    this.cells = cells;
    this.classes = classes;
  }

  classOf(col, row) {
    if (col < 0 || row < 0 || col >= COLUMNS || row >= ROWS) return CLASS.WALL;
    const tile = this.cells[row * COLUMNS + col];
    const c = tile < 64 ? this.classes[tile] : CLASS.WALL;
    return c <= CLASS.TUNNEL ? c : CLASS.WALL;
  }

  // Column 0 is a margin the player never enters.
  walkable(col, row) {
    return col >= FIRST_COLUMN &&
      [CLASS.PATH, CLASS.PELLET, CLASS.POWER, CLASS.TUNNEL].includes(this.classOf(col, row));
  }

  isPellet(col, row) {
    const c = this.classOf(col, row);
    return c === CLASS.PELLET || c === CLASS.POWER;
  }

  rowWraps(row) {
    return this.classOf(FIRST_COLUMN, row) === CLASS.TUNNEL &&
      this.classOf(LAST_COLUMN, row) === CLASS.TUNNEL;
  }

  // The cells the player can step to from (col, row), with the button for it.
  neighbours(col, row) {
    const wraps = this.rowWraps(row);
    const steps = [
      [wraps && col === LAST_COLUMN ? FIRST_COLUMN : col + 1, row, Controller.BUTTON_RIGHT],
      [wraps && col === FIRST_COLUMN ? LAST_COLUMN : col - 1, row, Controller.BUTTON_LEFT],
      [col, row + 1, Controller.BUTTON_DOWN],
      [col, row - 1, Controller.BUTTON_UP],
    ];
    return steps.filter(([c, r]) => this.walkable(c, r)).map(([c, r, button]) => ({
      col: c, row: r, button,
    }));
  }

  pellets() {
    const out = [];
    for (let row = 0; row < ROWS; row++) {
      for (let col = 0; col < COLUMNS; col++) if (this.isPellet(col, row)) out.push({ col, row });
    }
    return out;
  }

  // Shortest paths from one cell: the cell before each reached cell.
  search(from) {
    const key = (c) => c.row * COLUMNS + c.col;
    const before = new Map([[key(from), null]]);
    const queue = [from];
    for (let i = 0; i < queue.length; i++) {
      for (const next of this.neighbours(queue[i].col, queue[i].row)) {
        if (before.has(key(next))) continue;
        before.set(key(next), queue[i]);
        queue.push(next);
      }
    }
    return { reached: (c) => before.has(key(c)), order: queue, before, key };
  }
}

// The player's cell, as the cartridge finds it: the centre of its 16 x 16 box,
// PlayerX + 8 and PlayerY + 8 in screen lines, byte arithmetic as on the console.
export function playerCell(x, y) {
  return { col: ((x + 8) & 0xff) >> 3, row: ((y + 8 - MAZE_TOP) & 0xff) >> 3 };
}

// A route from the start through every reachable pellet, nearest pellet next,
// and the pellets no route reaches.
export function planRoute(graph, start) {
  const all = graph.pellets();
  const fromStart = graph.search(start);
  const unreachable = all.filter((p) => !fromStart.reached(p));
  const left = new Set(all.filter((p) => fromStart.reached(p)).map((p) => p.row * COLUMNS + p.col));
  left.delete(start.row * COLUMNS + start.col);  // eaten on the first move
  const route = [];
  let here = start;
  while (left.size) {
    const s = graph.search(here);
    const target = s.order.find((c) => left.has(s.key(c)));
    const path = [];
    for (let c = target; c && s.key(c) !== s.key(here); c = s.before.get(s.key(c))) path.unshift(c);
    for (const c of path) left.delete(s.key(c));
    route.push(...path);
    here = target;
  }
  return { route, unreachable, pellets: all };
}

// Presses Start on the title screen and runs until the level is in play;
// returns the frames that took, Start's first frame included.
export function pressStart(con) {
  const ram = con.nes.cpu.mem;
  con.nes.buttonDown(1, Controller.BUTTON_START);
  let frames = 0;
  for (; ram[RAM.GameState] !== STATE.PLAYING; frames++) {
    if (frames === 3) con.nes.buttonUp(1, Controller.BUTTON_START);
    if (frames > 120) throw new Error("Start did not begin the game");
    con.nes.frame();
  }
  con.nes.buttonUp(1, Controller.BUTTON_START);
  return frames;
}

const DIRECTIONS = [
  Controller.BUTTON_UP, Controller.BUTTON_DOWN, Controller.BUTTON_LEFT, Controller.BUTTON_RIGHT,
];

// Steers the player along the route: while in a route cell it holds the button
// towards the next one. Returns when the level is cleared or after `limit`
// frames (or, with `untilRouteEnd`, when the player reaches the route's last
// cell), with the frames played.
export function playRoute(con, graph, route, limit, { untilRouteEnd = false } = {}) {
  const ram = con.nes.cpu.mem;
  const clearedBefore = ram[RAM.LevelsCleared];
  let next = 0;
  let held = null;
  const hold = (button) => {
    if (button === held) return;
    for (const b of DIRECTIONS) con.nes.buttonUp(1, b);
    if (button !== null) con.nes.buttonDown(1, button);
    held = button;
  };
  for (let frame = 1; frame <= limit; frame++) {
    const here = playerCell(ram[RAM.PlayerX], ram[RAM.PlayerY]);
    while (next < route.length && here.col === route[next].col && here.row === route[next].row) {
      next++;
    }
    if (next < route.length) {
      const step = graph.neighbours(here.col, here.row).find(
        (n) => n.col === route[next].col && n.row === route[next].row);
      if (!step) {
        hold(null);
        throw new Error(`the player left the route at ${cellName(here)}, ` +
          `heading for ${cellName(route[next])}`);
      }
      hold(step.button);
    } else {
      hold(null);
      if (untilRouteEnd) return { cleared: false, frames: frame - 1, routeDone: true };
    }
    con.nes.frame();
    if (ram[RAM.LevelsCleared] !== clearedBefore) {
      hold(null);
      return { cleared: true, frames: frame, routeDone: next >= route.length };
    }
  }
  hold(null);
  return { cleared: false, frames: limit, routeDone: next >= route.length };
}

// The cells korvix-cli check finds pellets unreachable in, as { col, row }, for one
// level (from 1) of a ROM: what the bot's plan is compared with.
export function unreachableByCheck(cli, path, dataFile, level) {
  let out;
  try {
    out = execFileSync(cli, ["check", path, String(level), "--json", "--data", dataFile],
      { encoding: "utf8" });
  } catch (e) {
    if (e.status !== 1) throw e;  // 1: a maze has an error
    out = e.stdout;
  }
  return JSON.parse(out).findings.filter((f) => f.check === "unreachable-pellets")
    .flatMap((f) => f.cells);
}
