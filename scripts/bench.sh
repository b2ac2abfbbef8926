#!/usr/bin/env bash
# Builds the benchmarks in Release (into build-bench, or the folder given as $1) and
# runs them: every path is printed beside its floor, measured in the same run, with
# the ratio of the two. Then the peak resident memory of `korvix-cli info` on the
# demo cartridge and on the benchmarks' 4 MiB image with 255 levels, and the start-up
# of korvix-cli (scripts/bench_startup.sh).
# Further arguments go to the benchmark binary (e.g. --benchmark_filter=Redraw).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
shift || true

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(korvix_bench korvix_bench_image)
if cmake --build "$dir" --target help | grep -q '\bkorvix-cli$'; then targets+=(korvix-cli); fi
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}" >/dev/null

# Each benchmark runs three times; the table takes the median of the three.
"$dir/korvix_bench" --benchmark_repetitions=3 --benchmark_min_time=0.3 "$@"

echo
echo "Peak resident memory of korvix-cli info"
if [[ ! -x "$dir/korvix-cli" ]]; then
  echo "korvix-cli is not part of this build; nothing measured."
  exit 0
fi
if [[ ! -x /usr/bin/time ]]; then
  echo "/usr/bin/time is missing (Debian package time); nothing measured."
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/korvix-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$dir/korvix_bench_image" "$work"

# Peak resident set in KiB of one command, its output thrown away.
peak() {
  /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null
  cat "$work/peak"
}
base=$(peak "$dir/korvix-cli" --version)
printf '%-34s %10s %10s %14s %8s\n' "ROM" "file KiB" "peak KiB" "floor KiB" "ratio"
measure() {
  local label=$1 rom=$2 data=$3
  local size=$(( $(stat -c %s "$rom") / 1024 ))
  local used
  used=$(peak "$dir/korvix-cli" info "$rom" --data "$data")
  # The floor: the program's own footprint (--version) plus the file held once.
  local floor=$(( base + size ))
  printf '%-34s %10d %10d %14d %7s\n' "$label" "$size" "$used" "$floor" \
    "$(awk -v a="$used" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')"
}
measure "demo cartridge" "$dir/korvix-demo.nes" "$dir/Resources/Korvix Demo.ini"
measure "4 MiB image, 255 levels" "$work/large.nes" "$work/large.ini"
echo "(floor: peak of korvix-cli --version, $base KiB, plus the file's size)"

echo
scripts/bench_startup.sh "$dir"
