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

home=$(mktemp -d "${TMPDIR:-/tmp}/korvix-draw-smoke.XXXXXX")
trap 'rm -rf "$home"' EXIT
cp -r "$build/Resources" "$home/Resources"
cp "$build/korvix-demo.nes" "$home/korvix-demo.nes"
export KORVIX_HOME=$home
# The fill leaves the maze without pellets: saving is not to stop for that question.
printf '[General]\nMazeErrorSaveWarning=0\n' >"$home/options.ini"

"$cli" render "$home/korvix-demo.nes" 1 "$home/before.png" --no-start
node "$cells" edits >"$home/edits"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  korvix=$1 rom=$2 home=$3 cells=$4
  declare -A edit
  while IFS="=" read -r name value; do edit[$name]=$value; done <"$home/edits"
  "$korvix" "$rom" &
  pid=$!
  status=1
  finish() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  alive() { kill -0 "$pid" 2>/dev/null || { echo "korvix exited" >&2; return 1; }; }
  window_titled() {
    for _ in $(seq 1 150); do
      id=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
      if [ -n "$id" ]; then echo "$id"; return 0; fi
      alive || return 1
      sleep 0.2
    done
    echo "no window titled \"$1\" appeared" >&2
    xwininfo -root -tree >&2 || true
    return 1
  }
  # The middle of a maze cell ("column,row") in the window, at 2x.
  at() { local c=${1%,*} r=${1#*,}; echo $((left + c * 16 + 8)) $((top + r * 16 + 8)); }
  move() { xdotool mousemove --window "$editor" $(at "$1"); sleep 0.1; }
  drag() {
    move "$1"; xdotool mousedown 1; sleep 0.1
    move "$2"; xdotool mouseup 1; sleep 0.2
  }
  click() { move "$1"; xdotool click "$2"; sleep 0.2; }
  key() { xdotool key --clearmodifiers "$1"; sleep 0.2; }
  run() {
    editor=$(window_titled "^Korvix v0.1 - \\[korvix-demo.nes\\]") || return 1
    xdotool windowfocus --sync "$editor" 2>/dev/null || xdotool windowfocus "$editor"
    # The window may show before its first paint: screenshots until the maze is there.
    local found=""
    for _ in $(seq 1 25); do
      sleep 0.2
      xwd -silent -id "$editor" -out "$home/editor.xwd"
      if found=$(node "$cells" locate "$home/editor.xwd" "$home/before.png" 2>/dev/null); then
        break
      fi
      found=""
    done
    [ -n "$found" ] || { node "$cells" locate "$home/editor.xwd" "$home/before.png"; return 1; }
    read -r left top <<<"$found"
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
' smoke "$korvix" "$home/korvix-demo.nes" "$home" "$cells"

"$cli" info "$home/korvix-demo.nes" >/dev/null
"$cli" render "$home/korvix-demo.nes" 1 "$home/after.png" --no-start
node "$cells" verify "$home/before.png" "$home/after.png"
