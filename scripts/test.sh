#!/usr/bin/env bash
# Set-up, build, and every test through CTest: first the normal build, then the
# same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzz targets, each for a bounded time (KORVIX_FUZZ_SECONDS, 30 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
scripts/setup.sh

scripts/build.sh build
(cd build && ctest --output-on-failure -j"$jobs")

# The naming rule of docs/names.md over every source of src/ (clang-tidy on the
# normal build's compile commands).
scripts/naming.sh build

# The core cross-built for Windows with MinGW and its suite run under Wine (about five
# minutes cold on two cores; the editor's Windows build and its tests are
# scripts/windows.sh, too long for this command).
KORVIX_JOBS=$jobs scripts/windows.sh core
# The naming rule over the sources only that build compiles.
scripts/naming.sh --windows build-windows-core

# Any sanitizer report fails the test that caused it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
scripts/build.sh build-asan -DKORVIX_SANITIZE=ON
(cd build-asan && ctest --output-on-failure -j"$jobs")

# The fuzz build holds only the core and the fuzz targets. The targets run side by
# side: each has its fixed time, so they share the cores instead of queueing.
CC=clang-14 CXX=clang++-14 scripts/build.sh build-fuzz -DKORVIX_FUZZ=ON \
  -DKORVIX_FUZZ_SECONDS="${KORVIX_FUZZ_SECONDS:-30}"
(cd build-fuzz && ctest --output-on-failure -L fuzz -j8)
