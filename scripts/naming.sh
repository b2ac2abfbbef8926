#!/usr/bin/env bash
# Checks the naming rule of docs/names.md (.clang-tidy's readability-identifier-naming)
# over every source file of src/ that the build compiles. Usage:
#   scripts/naming.sh [BUILD_DIR]          report every name that breaks the rule; exit 1 if any
#   scripts/naming.sh --fix [BUILD_DIR]    rename them in place (declarations and every use),
#                                          then list what a person must still look at
#   scripts/naming.sh --windows BUILD_DIR  the same check for the sources only the Windows
#                                          build compiles (*_windows.cpp), with the compile
#                                          commands of a MinGW build (build-windows-core);
#                                          --windows --fix renames there
# The build folder must hold compile_commands.json and a finished build (the Qt
# sources include files that the build generates).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fix=()
windows=0
if [ "${1:-}" = "--windows" ]; then windows=1; shift; fi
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
files="^$root/src/"
extra=()
if [ "$windows" -eq 1 ]; then
  # clang parses the MinGW build's sources for its target, with MinGW's C++ library and
  # system headers (clang's own compiler headers stand in for g++'s).
  gxx=${KORVIX_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
  extra=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++)
  while read -r dir; do
    case $dir in
      */include/c++* | */x86_64-w64-mingw32/include) extra+=("-extra-arg=-isystem$dir") ;;
    esac
  done < <("$gxx" -E -x c++ - -v </dev/null 2>&1 |
    sed -n '/search starts here:/,/End of search list/p' | grep '^ /')
  files="^$root/src/.*_windows\.cpp$"
fi
"$runner" -quiet -p "$build" -clang-tidy-binary "$(command -v "$tidy")" \
  -j "${KORVIX_NAMING_JOBS:-$(nproc)}" "${fix[@]}" "${extra[@]}" "$files" >"$log" 2>&1 ||
  status=$?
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
  # diff exits 1 when the trees differ, which they do after a rename.
  changed=$(cd "$root" && { diff -rq "$before/src" src || true; } |
    sed -n 's|^Files .* and \(src/.*\.cpp\) differ$|\1|p')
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
