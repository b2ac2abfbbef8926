#!/usr/bin/env bash
# Set-up, build, and start the editor on a fresh copy of the demo cartridge.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
work=$(mktemp -d "${TMPDIR:-/tmp}/korvix-demo.XXXXXX")
cp build/korvix-demo.nes "$work/korvix-demo.nes"
echo "Opening a fresh copy of the demo cartridge: $work/korvix-demo.nes"
exec build/korvix "$work/korvix-demo.nes"
