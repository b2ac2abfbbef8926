#!/usr/bin/env bash
# Starts the real editor under a virtual X server on a fresh copy of the demo
# cartridge, waits for its main window to show the ROM in its title, and ends it the
# way a user does: File > Exit by its key (Ctrl+Q), No to the question about the
# changes (opening put the palette routine in). The editor must then end by itself
# with status 0, which in the sanitizer build also means no leak and no error
# report at exit.
# Usage: xvfb_smoke.sh <korvix executable> <build folder>
set -euo pipefail
korvix=$1
build=$2

source "$(dirname "$0")/xvfb_editor.sh"
fresh_home "$build"

"$(dirname "$0")/xvfb_run.sh" bash -c '
  source "$1/xvfb_editor.sh"
  korvix=$2
  rom=$3
  start_editor "$korvix" "$rom"
  editor=$(window_titled "^Korvix v0\\.1 - \\[korvix-demo\\.nes\\]") || { finish; exit 1; }
  focus "$editor" || { finish; exit 1; }
  key ctrl+q
  box=$(window_titled "^Korvix v0\\.1\$") || { finish; exit 1; }
  focus "$box" || { finish; exit 1; }
  key alt+n
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "korvix did not end after Exit" >&2
    xwininfo -root -tree >&2 || true
    finish
    exit 1
  fi
  status=0
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "korvix ended with status $status after Exit" >&2
    exit 1
  fi
' smoke "$(dirname "$0")" "$korvix" "$home/korvix-demo.nes"
# Exit wrote the settings; the ROM was left as it was on disk (No).
test -s "$home/options.ini"
cmp -s "$home/korvix-demo.nes" "$build/korvix-demo.nes" ||
  { echo "the ROM was written although the question was answered No" >&2; exit 1; }
