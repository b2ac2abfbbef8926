#!/usr/bin/env bash
# The benchmark program honours Google Benchmark's own output flags: with
# --benchmark_format=json standard output is one JSON document of the runs (the ratio
# table goes to standard error), --benchmark_out writes the file in its own format,
# and the console format keeps the ratio table after the results. It runs one quick
# pair for a moment only: this checks the output, it measures nothing.
set -euo pipefail
bench=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/korvix-bench-formats.XXXXXX")
trap 'rm -rf "$work"' EXIT
quick=(--benchmark_filter='^(Redraw/OpaqueMarker|Floor/MemcpyFrame)$' --benchmark_min_time=0.001)

fail() { echo "bench_formats_test: $*" >&2; exit 1; }

"$bench" "${quick[@]}" --benchmark_format=json >"$work/out.json" 2>"$work/err.txt"
node -e '
  const runs = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const names = runs.benchmarks.map((b) => b.name).sort().join(",");
  if (names !== "Floor/MemcpyFrame,Redraw/OpaqueMarker") throw new Error("runs: " + names);
  if (!runs.context) throw new Error("no context");
' "$work/out.json" || fail "standard output is not the JSON of the two runs: $(head -c 300 "$work/out.json")"
grep -q "Path against its floor" "$work/err.txt" || fail "the ratio table is not on standard error"
grep -q "Redraw, opaque marker" "$work/err.txt" || fail "the ratio table lacks the pair"

"$bench" "${quick[@]}" --benchmark_format=csv >"$work/out.csv" 2>/dev/null
head -1 "$work/out.csv" | grep -q '^name,iterations,' || fail "CSV output lacks its header"
grep -q "Path against" "$work/out.csv" && fail "the ratio table is mixed into the CSV"

"$bench" "${quick[@]}" --benchmark_out="$work/file.json" --benchmark_out_format=json \
  >"$work/console.txt" 2>/dev/null
node -e 'JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"))' "$work/file.json" ||
  fail "--benchmark_out did not write JSON"
grep -q "^Redraw/OpaqueMarker" "$work/console.txt" || fail "the console lacks the results"
grep -q "Path against its floor" "$work/console.txt" || fail "the console lacks the ratio table"
echo "bench_formats_test: ok"
