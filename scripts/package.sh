#!/usr/bin/env bash
# Builds the Debian package of Korvix: set-up, a Release build, then CPack's DEB
# generator. The package lands in <build>/package/.
# Usage: scripts/package.sh [build folder] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
shift || true

scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j"${KORVIX_JOBS:-6}" --target korvix korvix-cli korvix_resources korvix_demo_rom korvix_icons
# korvix-console joins the package when the build has it.
if cmake --build "$build" --target help | grep -q '\bkorvix-console\b'; then
  cmake --build "$build" -j"${KORVIX_JOBS:-6}" --target korvix-console
fi
(cd "$build" && cpack --config CPackConfig.cmake)
ls -l "$build"/package/*.deb
