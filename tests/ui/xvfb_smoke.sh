#!/usr/bin/env bash
# Starts the real editor under a virtual X server on a fresh copy of the demo
# cartridge and waits for its main window to show the ROM in its title.
# Usage: xvfb_smoke.sh <korvix executable> <build folder>
set -euo pipefail
korvix=$1
build=$2

home=$(mktemp -d "${TMPDIR:-/tmp}/korvix-smoke.XXXXXX")
trap 'rm -rf "$home"' EXIT
cp -r "$build/Resources" "$home/Resources"
cp "$build/korvix-demo.nes" "$home/korvix-demo.nes"

# The program folder is the temporary one, so options.ini and any backup stay there.
export KORVIX_HOME=$home

xvfb-run -a bash -c '
  korvix=$1
  rom=$2
  "$korvix" "$rom" &
  pid=$!
  found=1
  for _ in $(seq 1 200); do
    if xwininfo -root -tree | grep -F "\"Korvix v0.1 - [korvix-demo.nes]"; then
      found=0
      break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "korvix exited before its window appeared" >&2
      break
    fi
    sleep 0.2
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ "$found" -ne 0 ]; then
    echo "no window titled \"Korvix v0.1 - [korvix-demo.nes]...\" appeared" >&2
    xwininfo -root -tree >&2 || true
  fi
  exit "$found"
' smoke "$korvix" "$home/korvix-demo.nes"
