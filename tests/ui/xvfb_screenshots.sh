#!/usr/bin/env bash
# The README's screenshot script, run into a folder of its own: it makes the three
# pictures from the real editor, and they show what they should by their sizes: the
# main window with the level overview docked beside its client area (wider than the
# 427 pixels of the client area at 2x), the Check Mazes panel beside that window
# (wider again, as tall), and the Play Test window at 2x (512 pixels wide).
# Usage: xvfb_screenshots.sh <build folder>
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/korvix-shots.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$root/scripts/screenshots.sh" "$build" "$out"
node --input-type=module - "$out" <<'JS'
import { readFileSync } from "node:fs";
const out = process.argv[2];
const size = (name) => {
  const b = readFileSync(`${out}/${name}`);
  if (b.toString("latin1", 1, 4) !== "PNG" || b.toString("latin1", 12, 16) !== "IHDR") {
    throw new Error(`${name} is not a PNG file`);
  }
  return { width: b.readUInt32BE(16), height: b.readUInt32BE(20) };
};
const main = size("main-window.png");
const checks = size("check-mazes.png");
const play = size("play-test.png");
const fail = (text) => { console.error(text, JSON.stringify({ main, checks, play })); process.exit(1); };
if (!(main.width > 427 + 150 && main.height > 432)) fail("the main window has no docked overview");
if (!(checks.width > main.width + 200 && checks.height === main.height)) {
  fail("the Check Mazes panel is not beside the main window");
}
if (!(play.width === 512 && play.height > 480)) fail("the Play Test window is not at 2x");
console.log("screenshots", JSON.stringify({ main, checks, play }));
JS
