// Compares the maze area of a screenshot of the Play Test window (an XWD file of the
// window) with the editor's picture of the same level (a PNG from korvix-cli render,
// scale 1, without the start marker). The play window shows the console's frame at 2x,
// and the maze's first row is the frame's line 16; the frame may sit anywhere in the
// window (under its menu bar), so it is looked for. Inside the player's 16 x 16 box at
// the start position the sprite covers the maze; those pixels are not compared.
//   node play_smoke_compare.mjs play.xwd maze.png START_X START_Y
import { readPng, readXwd } from "./smoke_images.mjs";

const [xwdPath, pngPath, startX, startY] = process.argv.slice(2);
const boxX = Number(startX);
const boxY = Number(startY);

const shot = readXwd(xwdPath);
const maze = readPng(pngPath);
const inBox = (x, y) => x >= boxX && x < boxX + 16 && y >= boxY && y < boxY + 16;

function differences(left, top, limit) {
  let count = 0;
  for (let y = 0; y < maze.height && count < limit; y++) {
    for (let x = 0; x < maze.width && count < limit; x++) {
      if (inBox(x, y)) continue;
      const sx = left + 2 * x, sy = top + 2 * (y + 16);
      for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
        if (shot.pixel(sx + dx, sy + dy) !== maze.pixel(x, y)) count++;
      }
    }
  }
  return count;
}

// The frame's left edge and top, at 2x: try every place it could be.
let best = { count: Infinity };
for (let top = 0; top + 480 <= shot.height; top++) {
  for (let left = 0; left + 512 <= shot.width; left++) {
    const count = differences(left, top, best.count === Infinity ? 50 : best.count);
    if (count < best.count) best = { count, left, top };
    if (count === 0) break;
  }
  if (best.count === 0) break;
}
if (best.count !== 0) {
  console.error(`the play window's maze area differs from the editor's picture ` +
                `(best place ${best.left}, ${best.top}: ${best.count}+ pixels differ)`);
  process.exit(1);
}
console.log(`the play window shows the editor's maze at (${best.left}, ${best.top}) of the window`);
