#!/usr/bin/env bash
# Checks the naming rule of docs/names.md (.clang-tidy's readability-identifier-naming)
# over every source file of src/ that the build compiles. Usage:
#   scripts/naming.sh [BUILD_DIR]          report every name that breaks the rule; exit 1 if any
#   scripts/naming.sh --fix [BUILD_DIR]    rename them in place (declarations and every use),
#                                          then list what a person must still look at
# The build folder must hold compile_commands.json and a finished build (the Qt
# sources include files that the build generates).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fix=()
if [ "${1:-}" = "--fix" ]; then fix=(-fix); shift; fi
build=$(cd "${1:-$root/build}" && pwd)
tidy=${CLANG_TIDY:-clang-tidy-14}
runner=${RUN_CLANG_TIDY:-run-clang-tidy-14}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "naming: $build/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
log=$(mktemp)
before=$(mktemp -d)
trap 'rm -rf "$log" "$log.names" "$before"' EXIT
if [ ${#fix[@]} -gt 0 ]; then cp -r "$root/src" "$before/src"; fi
# Only the program's own sources; the tests, benchmarks and fuzz targets follow the rule
# by habit but are not held to it.
status=0
"$runner" -quiet -p "$build" -clang-tidy-binary "$(command -v "$tidy")" \
  -j "${KORVIX_NAMING_JOBS:-$(nproc)}" "${fix[@]}" "^$root/src/" >"$log" 2>&1 || status=$?
sed -i 's/\x1b\[[0-9;]*m//g' "$log"
if grep -E '(warning|error): .*\[readability-identifier-naming' "$log" | sort -u >"$log.names"; then
  count=$(wc -l <"$log.names")
  cat "$log.names"
  if [ ${#fix[@]} -eq 0 ]; then
    echo "naming: $count names break the rule (scripts/naming.sh --fix renames them)" >&2
    exit 1
  fi
  echo "naming: renamed $count names" >&2
  # clang-tidy's renaming is not perfect: put back the lambda capture defaults it
  # rewrites, then list the functions where a parameter and a local now share a name.
  python3 "$root/scripts/naming_repair.py" "$before/src" "$root/src"
  changed=$(cd "$root" && diff -rq "$before/src" src | sed -n 's|^Files .* and \(src/.*\.cpp\) differ$|\1|p')
  # shellcheck disable=SC2086
  python3 "$root/scripts/naming_shadows.py" "$root" "$build" $changed
  echo "naming: now build, fix what no longer compiles, and look at each name listed" >&2
  exit 0
fi
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "naming: clang-tidy failed" >&2
  exit 2
fi
echo "naming: every name of src/ follows the rule"
