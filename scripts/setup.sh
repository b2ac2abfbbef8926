#!/usr/bin/env bash
# Installs what building and testing Korvix needs, and only what is missing.
# Safe to run again: it does nothing when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake make pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
  libzip-dev zipcmp zipmerge ziptool zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  cc65 xvfb xauth x11-utils x11-apps xdotool time
  clang-14 libclang-rt-14-dev clang-tidy-14 clang-tools-14
  libretro-nestopia retroarch-dev
  libcli11-dev libpng-dev libdivsufsort-dev
  pybind11-dev python3-dev python3-pytest
  desktop-file-utils appstream shared-mime-info libxml2-utils man-db dpkg-dev file
  fonts-noto-core
  g++-mingw-w64-x86-64-posix mingw-w64 libz-mingw-w64-dev wine wine64 ninja-build
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The emulator tests run jsnes under Node; npm ci installs exactly the locked versions.
if [ -f package-lock.json ]; then
  stamp=node_modules/.korvix-lock
  if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    npm ci --no-audit --no-fund
    cp package-lock.json "$stamp"
  fi
fi
