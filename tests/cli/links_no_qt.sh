#!/bin/sh
# Fails when the program given loads any Qt or Python library, or when ldd cannot list what it
# loads. Shows the list either way.
set -u
program=$1
libraries=$(ldd "$program") || { echo "ldd failed on $program"; exit 1; }
echo "$libraries"
if echo "$libraries" | grep -qi 'libQt'; then
  echo "FAIL: $program loads Qt"
  exit 1
fi
# Scripts run in korvix-script: korvix-cli starts without Python too.
if echo "$libraries" | grep -qi 'libpython'; then
  echo "FAIL: $program loads Python"
  exit 1
fi
# The picture writer is libpng: a build that lost it would not be the one measured.
if ! echo "$libraries" | grep -q 'libpng'; then
  echo "FAIL: $program does not load libpng"
  exit 1
fi
echo "OK: no Qt library"
