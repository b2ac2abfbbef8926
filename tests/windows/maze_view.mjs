// Under Wine, the editor's window against korvix-cli render:
//   node maze_view.mjs equal window.xwd maze.png
// prints "LEFT TOP" and succeeds when the window shows every pixel of maze.png
// (korvix-cli render at scale 1, without the start marker) doubled, the whole maze and
// no pixel different; it fails naming the fewest differences it found otherwise.
import { readPng, readXwd } from "../ui/smoke_images.mjs";

function equal(shotPath, mazePath) {
  const shot = readXwd(shotPath);
  const maze = readPng(mazePath);
  const differences = (left, top, limit) => {
    let count = 0;
    for (let y = 0; y < maze.height && count < limit; y++) {
      for (let x = 0; x < maze.width && count < limit; x++) {
        for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
          if (shot.pixel(left + 2 * x + dx, top + 2 * y + dy) !== maze.pixel(x, y)) count++;
        }
      }
    }
    return count;
  };
  let best = Infinity;
  for (let top = 0; top + 2 * maze.height <= shot.height; top++) {
    for (let left = 0; left + 2 * maze.width <= shot.width; left++) {
      // The first row of the maze decides quickly where it cannot be.
      if (shot.pixel(left, top) !== maze.pixel(0, 0)) continue;
      const count = differences(left, top, best);
      if (count === 0) return [left, top];
      best = Math.min(best, count);
    }
  }
  throw new Error(`the window does not show the maze at 2x pixel for pixel (best place: ${best} pixels differ)`);
}

const [command, ...args] = process.argv.slice(2);
if (command !== "equal" || args.length !== 2) {
  console.error("usage: node maze_view.mjs equal window.xwd maze.png");
  process.exit(2);
}
try {
  console.log(equal(args[0], args[1]).join(" "));
} catch (error) {
  console.error(error.message);
  process.exit(1);
}
