#!/usr/bin/env bash
# Starts the real editor under a virtual X server on a fresh copy of the demo
# cartridge, presses F9, waits for the Play Test window, takes a screenshot of it and
# compares its maze area with the editor's picture of level 1 (korvix-cli render).
# Usage: xvfb_play_smoke.sh <korvix> <korvix-cli> <build folder> <compare script>
set -euo pipefail
korvix=$1
cli=$2
build=$3
compare=$4

home=$(mktemp -d "${TMPDIR:-/tmp}/korvix-play-smoke.XXXXXX")
trap 'rm -rf "$home"' EXIT
cp -r "$build/Resources" "$home/Resources"
cp "$build/korvix-demo.nes" "$home/korvix-demo.nes"
export KORVIX_HOME=$home

# The editor's picture of level 1 as its window composes it, without the start marker,
# and where the player stands.
"$cli" render "$home/korvix-demo.nes" 1 "$home/maze.png" --no-start
info=$("$cli" info "$home/korvix-demo.nes" --json)
start_x=$(sed -n 's/.*"startX": *\([0-9-]*\).*/\1/p' <<<"$info")
start_y=$(sed -n 's/.*"startY": *\([0-9-]*\).*/\1/p' <<<"$info")

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  korvix=$1 rom=$2 home=$3 compare=$4 start_x=$5 start_y=$6
  "$korvix" "$rom" &
  pid=$!
  status=1
  finish() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  window_named() {
    for _ in $(seq 1 150); do
      id=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
      if [ -n "$id" ]; then echo "$id"; return 0; fi
      kill -0 "$pid" 2>/dev/null || { echo "korvix exited" >&2; return 1; }
      sleep 0.2
    done
    echo "no window named \"$1\" appeared" >&2
    xwininfo -root -tree >&2 || true
    return 1
  }
  if editor=$(window_named "^Korvix v0.1 - \\[korvix-demo.nes\\]"); then
    xdotool windowfocus --sync "$editor" 2>/dev/null || xdotool windowfocus "$editor"
    xdotool key --clearmodifiers F9
    if play=$(window_named "^Play Test - Level 1"); then
      # Let the game run a little: the picture stays, frames keep coming.
      sleep 1
      if kill -0 "$pid" 2>/dev/null; then
        xwd -silent -id "$play" -out "$home/play.xwd"
        node "$compare" "$home/play.xwd" "$home/maze.png" "$start_x" "$start_y" && status=0
      else
        echo "korvix exited while playing" >&2
      fi
    fi
  fi
  finish
  exit "$status"
' smoke "$korvix" "$home/korvix-demo.nes" "$home" "$compare" "$start_x" "$start_y"
