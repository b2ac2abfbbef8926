#!/usr/bin/env bash
# Starts the real editor under a virtual X server on a fresh copy of the demo
# cartridge, paints one cell of level 1 with the mouse (a tile picked with the right
# button, painted with the left), presses F9, waits for the Play Test window and takes
# a screenshot of it; then saves with Ctrl+S and compares the play window's maze area
# with the editor's picture of the saved level 1 (korvix-cli render): the play window
# showed the unsaved edit.
# Usage: xvfb_play_smoke.sh <korvix> <korvix-cli> <build folder> <compare script>
#                           <cells script>
set -euo pipefail
korvix=$1
cli=$2
build=$3
compare=$4
cells=$5

lib=$(dirname "$0")/xvfb_editor.sh
source "$lib"
fresh_home "$build"

# The editor's picture of level 1 before the edit, to find the maze in its window, and
# where the player stands.
"$cli" render "$home/korvix-demo.nes" 1 "$home/before.png" --no-start
info=$("$cli" info "$home/korvix-demo.nes" --json)
start_x=$(sed -n 's/.*"startX": *\([0-9-]*\).*/\1/p' <<<"$info")
start_y=$(sed -n 's/.*"startY": *\([0-9-]*\).*/\1/p' <<<"$info")

"$(dirname "$0")/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  korvix=$1 rom=$2 home=$3 cells=$4
  source "$5"
  start_editor "$korvix" "$rom"
  status=1
  run() {
    editor=$(window_titled "^Korvix v0.1 - \\[korvix-demo.nes\\]") || return 1
    focus "$editor"
    locate_maze "$editor" "$home/before.png" "$cells" || return 1
    # The tile of cell (1, 5) picked with the right button, painted on cell (6, 2).
    click 1,5 3
    click 6,2 1
    window_titled "^Korvix v0.1 - \\[korvix-demo.nes\\] \\*" >/dev/null || return 1
    key F9
    play=$(window_titled "^Play Test - Level 1") || return 1
    # Let the game run a little: the picture stays, frames keep coming.
    sleep 1
    alive || return 1
    xwd -silent -id "$play" -out "$home/play.xwd"
    # Saved: the title loses its changed mark.
    focus "$editor"
    key ctrl+s
    window_titled "^Korvix v0.1 - \\[korvix-demo.nes\\]$" >/dev/null || return 1
  }
  run && status=0
  finish
  exit "$status"
' smoke "$korvix" "$home/korvix-demo.nes" "$home" "$cells" "$lib"

# The saved level 1 is the edited one, and the play window showed it before the save.
"$cli" render "$home/korvix-demo.nes" 1 "$home/maze.png" --no-start
if cmp -s "$home/before.png" "$home/maze.png"; then
  echo "the painted cell did not change level 1" >&2
  exit 1
fi
node "$compare" "$home/play.xwd" "$home/maze.png" "$start_x" "$start_y"
