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

home=$(mktemp -d "${TMPDIR:-/tmp}/korvix-play-smoke.XXXXXX")
trap 'rm -rf "$home"' EXIT
cp -r "$build/Resources" "$home/Resources"
cp "$build/korvix-demo.nes" "$home/korvix-demo.nes"
export KORVIX_HOME=$home
# The painted cell may leave a maze the checks warn of: saving is not to stop for that.
printf '[General]\nMazeErrorSaveWarning=0\n' >"$home/options.ini"

# The editor's picture of level 1 before the edit, to find the maze in its window, and
# where the player stands.
"$cli" render "$home/korvix-demo.nes" 1 "$home/before.png" --no-start
info=$("$cli" info "$home/korvix-demo.nes" --json)
start_x=$(sed -n 's/.*"startX": *\([0-9-]*\).*/\1/p' <<<"$info")
start_y=$(sed -n 's/.*"startY": *\([0-9-]*\).*/\1/p' <<<"$info")

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  korvix=$1 rom=$2 home=$3 cells=$4
  "$korvix" "$rom" &
  pid=$!
  status=1
  finish() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  alive() { kill -0 "$pid" 2>/dev/null || { echo "korvix exited" >&2; return 1; }; }
  window_named() {
    for _ in $(seq 1 150); do
      id=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
      if [ -n "$id" ]; then echo "$id"; return 0; fi
      alive || return 1
      sleep 0.2
    done
    echo "no window named \"$1\" appeared" >&2
    xwininfo -root -tree >&2 || true
    return 1
  }
  # A click in the middle of maze cell (column, row) of the editor window, at 2x.
  click_cell() {
    xdotool mousemove --window "$editor" $((left + $1 * 16 + 8)) $((top + $2 * 16 + 8))
    sleep 0.1
    xdotool click "$3"
    sleep 0.2
  }
  focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
  run() {
    editor=$(window_named "^Korvix v0.1 - \\[korvix-demo.nes\\]") || return 1
    focus "$editor"
    sleep 0.5
    xwd -silent -id "$editor" -out "$home/editor.xwd"
    read -r left top < <(node "$cells" locate "$home/editor.xwd" "$home/before.png") || return 1
    # The tile of cell (1, 5) picked with the right button, painted on cell (6, 2).
    click_cell 1 5 3
    click_cell 6 2 1
    window_named "^Korvix v0.1 - \\[korvix-demo.nes\\] \\*" >/dev/null || return 1
    xdotool key --clearmodifiers F9
    play=$(window_named "^Play Test - Level 1") || return 1
    # Let the game run a little: the picture stays, frames keep coming.
    sleep 1
    alive || return 1
    xwd -silent -id "$play" -out "$home/play.xwd"
    # Saved: the title loses its changed mark.
    focus "$editor"
    xdotool key --clearmodifiers ctrl+s
    window_named "^Korvix v0.1 - \\[korvix-demo.nes\\]$" >/dev/null || return 1
  }
  run && status=0
  finish
  exit "$status"
' smoke "$korvix" "$home/korvix-demo.nes" "$home" "$cells"

# The saved level 1 is the edited one, and the play window showed it before the save.
"$cli" render "$home/korvix-demo.nes" 1 "$home/maze.png" --no-start
if cmp -s "$home/before.png" "$home/maze.png"; then
  echo "the painted cell did not change level 1" >&2
  exit 1
fi
node "$compare" "$home/play.xwd" "$home/maze.png" "$start_x" "$start_y"
