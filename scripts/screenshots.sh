#!/usr/bin/env bash
# Makes the README's screenshots from the real editor under a virtual X server, on a
# fresh copy of the demo cartridge: the main window with the drawing tools and the
# level overview, the Check Mazes panel beside it, and the Play Test window. Run it
# again whenever the windows change; it needs a build (scripts/run.sh makes one), xvfb,
# xdotool, xwd and Node, all of which scripts/setup.sh installs.
# Usage: scripts/screenshots.sh [BUILD FOLDER [OUTPUT FOLDER]]
#        (defaults: build, docs/images)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for program in korvix korvix-console; do
  [ -x "$build/$program" ] || { echo "no $build/$program: build first" >&2; exit 1; }
done

lib=$root/tests/ui/xvfb_editor.sh
source "$lib"
fresh_home "$build"
# The pictures show the editor as a new user meets it, in the default font of Qt's own
# style, whatever the desktop's settings.
export QT_QPA_PLATFORMTHEME=

"$root/tests/ui/xvfb_run.sh" -s "-screen 0 1600x1200x24" bash -c '
  korvix=$1 rom=$2 home=$3
  source "$4"
  start_editor "$korvix" "$rom"
  status=1
  # A window as the screen shows it; the editor may not have painted it yet at first.
  shoot() { sleep 1; xwd -silent -id "$1" -out "$home/$2.xwd"; }
  geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
  }
  run() {
    editor=$(window_titled "^Korvix v0.1 - \\[korvix-demo.nes\\]") || return 1
    xdotool windowmove "$editor" 40 40
    focus "$editor"
    # The level overview docked beside the window, level 2 shown, the Rectangle tool.
    key ctrl+l
    key Prior
    key r
    shoot "$editor" main
    # The checks beside the window.
    key ctrl+k
    panel=$(window_titled "^Check Mazes$") || return 1
    sleep 1
    read -r ex ey ew eh <<<"$(geometry "$editor")"
    read -r px py pw ph <<<"$(geometry "$panel")"
    right=$((px + pw > ex + ew ? px + pw : ex + ew))
    bottom=$((py + ph > ey + eh ? py + ph : ey + eh))
    left=$((px < ex ? px : ex))
    top=$((py < ey ? py : ey))
    xwd -silent -root -out "$home/checks.xwd"
    echo "$left $top $((right - left)) $((bottom - top))" >"$home/checks.rect"
    # Play Test of the level shown.
    focus "$editor"
    key F9
    play=$(window_titled "^Play Test - Level 2") || return 1
    sleep 2
    shoot "$play" play-test
    alive || return 1
  }
  run && status=0
  finish
  exit "$status"
' screenshots "$build/korvix" "$home/korvix-demo.nes" "$home" "$lib"

node "$root/scripts/xwd_to_png.mjs" "$home/main.xwd" "$out/main-window.png"
node "$root/scripts/xwd_to_png.mjs" "$home/checks.xwd" "$out/check-mazes.png" \
  $(cat "$home/checks.rect")
node "$root/scripts/xwd_to_png.mjs" "$home/play-test.xwd" "$out/play-test.png"
ls -l "$out"/main-window.png "$out"/check-mazes.png "$out"/play-test.png
