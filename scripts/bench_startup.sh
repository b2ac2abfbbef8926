#!/usr/bin/env bash
# The start-up of korvix-cli, without Qt: `--version`, and `info` on the demo
# cartridge, each run from start to exit many times, beside a small C program that
# reads the same ROM file whole (its floor). Uses the Release build of
# scripts/bench.sh (build-bench, or the folder given as $1); builds what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
runs=${2:-300}

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j"${KORVIX_BUILD_JOBS:-6}" \
  --target korvix-cli korvix_read_whole_file korvix_startup_timer korvix_demo_rom korvix_resources \
  >/dev/null

rom="$dir/korvix-demo.nes"
data="$dir/Resources/Korvix Demo.ini"
timer="$dir/korvix_startup_timer"
reader="$dir/korvix_read_whole_file"

echo "Start-up, median and fastest of $runs runs (microseconds)"
printf '%-44s %8s %8s\n' "Command" "median" "fastest"
row() {
  local label=$1
  shift
  read -r median fastest < <("$timer" "$runs" "$@")
  printf '%-44s %8s %8s\n' "$label" "$median" "$fastest"
}
row "C program reading the demo ROM (floor)" "$reader" "$rom"
row "korvix-cli --version" "$dir/korvix-cli" --version
row "korvix-cli info demo.nes --data ..." "$dir/korvix-cli" info "$rom" --data "$data"
echo "korvix-cli loads: $(ldd "$dir/korvix-cli" | awk '{print $1}' | tr '\n' ' ')"
