# What the smoke tests do with the real editor under a virtual X server, sourced by
# them: a program folder of their own, and inside xvfb-run start the editor, wait for
# its windows, give it keys, find the maze in its window and use the mouse on maze
# cells. Needs xdotool and xwd.

# A fresh program folder in $home (removed when the script ends) with the Resources
# and a copy of the demo cartridge of build folder $1, where the editor keeps its
# options.ini and backups (KORVIX_HOME). Saving there does not stop for the question
# about mazes with errors: the smoke tests' edits may leave one.
fresh_home() {
  home=$(mktemp -d "${TMPDIR:-/tmp}/korvix-smoke.XXXXXX")
  trap 'rm -rf "$home"' EXIT
  cp -r "$1/Resources" "$home/Resources"
  cp "$1/korvix-demo.nes" "$home/korvix-demo.nes"
  export KORVIX_HOME=$home
  printf '[General]\nMazeErrorSaveWarning=0\n' >"$home/options.ini"
}

# Starts the editor with the given arguments; its process id is in $pid.
start_editor() {
  "$@" &
  pid=$!
}
# Ends the editor (if it still runs) and waits for it.
finish() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
alive() { kill -0 "$pid" 2>/dev/null || { echo "korvix exited" >&2; return 1; }; }

# Waits for a window whose title matches the regular expression $1 and prints its id;
# fails when the editor ends or none comes within 30 seconds.
window_titled() {
  local id
  for _ in $(seq 1 150); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    alive || return 1
    sleep 0.2
  done
  echo "no window titled \"$1\" appeared" >&2
  xwininfo -root -tree >&2 || true
  return 1
}
# Gives window $1 the keyboard and waits until the server reports it focused. A window
# carries its title before it is mapped, and an unmapped one cannot take the focus:
# keys sent then would go to the window under it. Fails when the editor ends or the
# focus does not come within 30 seconds.
focus() {
  for _ in $(seq 1 150); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    xdotool windowfocus "$1" 2>/dev/null || true
    alive || return 1
    sleep 0.2
  done
  echo "window $1 did not take the focus" >&2
  return 1
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.2; }

# Sets $left and $top to where window $1 shows the maze of picture $2 (korvix-cli
# render, scale 1, no start marker) at 2x, found by the cells script $3. The window
# may show before its first paint: screenshots until the maze is there.
locate_maze() {
  local found="" shot
  shot=$(mktemp "${TMPDIR:-/tmp}/korvix-window.XXXXXX")
  for _ in $(seq 1 25); do
    sleep 0.2
    xwd -silent -id "$1" -out "$shot"
    found=$(node "$3" locate "$shot" "$2" 2>/dev/null) && break
    found=""
  done
  [ -n "$found" ] || node "$3" locate "$shot" "$2" || true
  rm -f "$shot"
  [ -n "$found" ] || return 1
  read -r left top <<<"$found"
}

# The mouse on maze cell "column,row" of window $editor, found by locate_maze.
cell_point() {
  local c=${1%,*} r=${1#*,}
  echo $((left + c * 16 + 8)) $((top + r * 16 + 8))
}
move() { xdotool mousemove --window "$editor" $(cell_point "$1"); sleep 0.1; }
click() { move "$1"; xdotool click "$2"; sleep 0.2; }
drag() {
  move "$1"
  xdotool mousedown 1
  sleep 0.1
  move "$2"
  xdotool mouseup 1
  sleep 0.2
}
