// The two checks of the drawing smoke test (xvfb_draw_smoke.sh).
//
//   node draw_smoke_cells.mjs locate editor.xwd maze.png
// prints "LEFT TOP", where the editor's window shows the maze of maze.png (korvix-cli
// render at scale 1, without the start marker) at 2x. Only the upper half of the maze is
// compared: the palette notice may cover the lower left of the window. The pixels of the
// grid lines (the first of each 16 at 2x) are left out.
//
//   node draw_smoke_cells.mjs verify before.png after.png
// replays on the cells of before.png the edits the smoke test made with the mouse and
// compares the result with after.png, cell by cell. A cell is known by its 8 x 8 pixels,
// which stand for its tile: a copy of a 3 x 2 block pasted elsewhere, a line of the tile
// picked with the right button, and a fill of the 4-connected region of equal cells.
import { readPng, readXwd } from "./smoke_images.mjs";

const kColumns = 22;
const kRows = 27;
// The edits, in the order the smoke test makes them; it reads them from here as well.
export const kEdits = {
  copyFrom: [2, 1], copyTo: [4, 2], pasteAt: [14, 9],
  linePick: [1, 5], lineFrom: [3, 11], lineTo: [9, 11],
  fillPick: [0, 0], fillAt: [6, 1],
};

function cells(png) {
  if (png.width !== kColumns * 8 || png.height !== kRows * 8) {
    throw new Error(`a maze picture of ${png.width} x ${png.height}`);
  }
  const grid = [];
  for (let r = 0; r < kRows; r++) {
    const row = [];
    for (let c = 0; c < kColumns; c++) {
      const pixels = [];
      for (let y = 0; y < 8; y++) {
        for (let x = 0; x < 8; x++) pixels.push(png.pixel(c * 8 + x, r * 8 + y).toString(16));
      }
      row.push(pixels.join(","));
    }
    grid.push(row);
  }
  return grid;
}

function locate(shotPath, mazePath) {
  const shot = readXwd(shotPath);
  const maze = readPng(mazePath);
  const rows = Math.floor(maze.height / 2);
  const differences = (left, top, limit) => {
    let count = 0;
    for (let y = 0; y < rows && count < limit; y++) {
      for (let x = 0; x < maze.width && count < limit; x++) {
        for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
          const sx = 2 * x + dx, sy = 2 * y + dy;
          if (sx % 16 === 0 || sy % 16 === 0) continue;
          if (shot.pixel(left + sx, top + sy) !== maze.pixel(x, y)) count++;
        }
      }
    }
    return count;
  };
  for (let top = 0; top + 2 * maze.height <= shot.height; top++) {
    for (let left = 0; left + 2 * maze.width <= shot.width; left++) {
      if (differences(left, top, 1) === 0) return [left, top];
    }
  }
  throw new Error("the editor's window does not show the maze at 2x");
}

function verify(beforePath, afterPath) {
  const grid = cells(readPng(beforePath));
  const after = cells(readPng(afterPath));
  const at = ([c, r]) => grid[r][c];
  const set = ([c, r], key) => { grid[r][c] = key; };
  const e = kEdits;

  const block = [];
  for (let r = e.copyFrom[1]; r <= e.copyTo[1]; r++) {
    for (let c = e.copyFrom[0]; c <= e.copyTo[0]; c++) block.push([c - e.copyFrom[0], r - e.copyFrom[1], at([c, r])]);
  }
  for (const [dc, dr, key] of block) set([e.pasteAt[0] + dc, e.pasteAt[1] + dr], key);

  const wall = at(e.linePick);
  for (let c = e.lineFrom[0]; c <= e.lineTo[0]; c++) set([c, e.lineFrom[1]], wall);

  const blank = at(e.fillPick);
  const old = at(e.fillAt);
  if (old === blank) throw new Error("the fill would change nothing");
  const stack = [e.fillAt];
  let filled = 0;
  while (stack.length) {
    const [c, r] = stack.pop();
    if (c < 0 || r < 0 || c >= kColumns || r >= kRows || grid[r][c] !== old) continue;
    grid[r][c] = blank;
    filled++;
    stack.push([c + 1, r], [c - 1, r], [c, r + 1], [c, r - 1]);
  }

  const wrong = [];
  for (let r = 0; r < kRows; r++) {
    for (let c = 0; c < kColumns; c++) if (grid[r][c] !== after[r][c]) wrong.push(`(${c}, ${r})`);
  }
  if (wrong.length) {
    throw new Error(`the saved maze differs from the edits at ${wrong.length} cells: ${wrong.slice(0, 12).join(" ")}`);
  }
  console.log(`the saved maze holds the paste, the line and the fill of ${filled} cells`);
}

const [command, ...args] = process.argv.slice(2);
try {
  if (command === "locate") console.log(locate(...args).join(" "));
  else if (command === "verify") verify(...args);
  else if (command === "edits") console.log(Object.entries(kEdits).map(([k, v]) => `${k}=${v.join(",")}`).join("\n"));
  else throw new Error(`unknown command ${command}`);
} catch (error) {
  console.error(error.message);
  process.exit(1);
}
