#!/usr/bin/env bash
# The drawing tools in the real editor under a virtual X server, through the mouse and
# the keys: on a fresh copy of the demo cartridge it copies a block of cells with the
# Select tool and pastes it elsewhere, draws a line with the Line tool and fills a
# region with the Fill tool (tiles picked with the right button), saves with Ctrl+S,
# and checks the saved ROM's level 1 with korvix-cli against the same edits replayed
# on its picture from before.
# Usage: xvfb_draw_smoke.sh <korvix> <korvix-cli> <build folder> <cells script>
set -euo pipefail
korvix=$1
cli=$2
build=$3
cells=$4

lib=$(dirname "$0")/xvfb_editor.sh
source "$lib"
fresh_home "$build"

"$cli" render "$home/korvix-demo.nes" 1 "$home/before.png" --no-start
node "$cells" edits >"$home/edits"

"$(dirname "$0")/xvfb_run.sh" -s "-screen 0 1280x1024x24" bash -c '
  korvix=$1 rom=$2 home=$3 cells=$4
  source "$5"
  declare -A edit
  while IFS="=" read -r name value; do edit[$name]=$value; done <"$home/edits"
  start_editor "$korvix" "$rom"
  status=1
  run() {
    editor=$(window_titled "^Korvix v0.1 - \\[korvix-demo.nes\\]") || return 1
    focus "$editor"
    locate_maze "$editor" "$home/before.png" "$cells" || return 1
    echo "the maze shows at ($left, $top) of the window"
    # Select, copy, paste elsewhere in the same maze.
    key s
    drag "${edit[copyFrom]}" "${edit[copyTo]}"
    key ctrl+c
    move "${edit[pasteAt]}"
    key ctrl+v
    move "${edit[pasteAt]}"
    click "${edit[pasteAt]}" 1
    # A line of the tile picked with the right button.
    key l
    click "${edit[linePick]}" 3
    drag "${edit[lineFrom]}" "${edit[lineTo]}"
    # A fill with another picked tile.
    key f
    click "${edit[fillPick]}" 3
    click "${edit[fillAt]}" 1
    alive || return 1
    key ctrl+s
    # Saved: the title loses its changed mark.
    window_titled "^Korvix v0.1 - \\[korvix-demo.nes\\]$" >/dev/null || return 1
  }
  run && status=0
  finish
  exit "$status"
' smoke "$korvix" "$home/korvix-demo.nes" "$home" "$cells" "$lib"

"$cli" info "$home/korvix-demo.nes" >/dev/null
"$cli" render "$home/korvix-demo.nes" 1 "$home/after.png" --no-start
node "$cells" verify "$home/before.png" "$home/after.png"
