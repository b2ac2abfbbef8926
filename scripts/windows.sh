#!/usr/bin/env bash
# Cross-builds Korvix for 64-bit Windows on Debian 12 and tests it under Wine.
#
# Everything Korvix needs that Debian does not ship for MinGW (Qt, libpng, libzip,
# libdivsufsort, googletest, the Nestopia libretro core) is built from Debian's own
# source packages into a cache folder outside the work tree, one step at a time; a
# finished step leaves a stamp and is skipped on the next run, so a second run only
# builds Korvix. Each step logs to <cache>/logs/<step>.log.
#
# Usage: scripts/windows.sh [deps|build|test|all]     (default: all)
#   KORVIX_WINDOWS_CACHE  the cache folder (default ~/.cache/korvix-windows)
#   KORVIX_JOBS           parallel jobs (default 6)
# The zip lands in build-windows/Korvix-<version>-windows-x64.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
cache=${KORVIX_WINDOWS_CACHE:-$HOME/.cache/korvix-windows}
jobs=${KORVIX_JOBS:-6}
triple=x86_64-w64-mingw32
toolchain=$root/scripts/mingw-w64-x86_64.cmake
prefix=$cache/prefix
srcdir=$cache/src
logs=$cache/logs
stamps=$cache/stamps
mkdir -p "$prefix" "$srcdir" "$logs" "$stamps"
export KORVIX_WINDOWS_PREFIX=$prefix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:/usr/$triple/lib/pkgconfig
export PKG_CONFIG_SYSROOT_DIR=
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$cache/wine}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

log() { printf '%s windows: %s\n' "$(date +%H:%M:%S)" "$*"; }

# step NAME FUNCTION: runs FUNCTION once, logging to logs/NAME.log. A failed step
# leaves no stamp and is tried again on the next run.
step() {
  local name=$1 fn=$2
  if [ -f "$stamps/$name" ]; then
    log "$name: done before"
    return 0
  fi
  log "$name: building (log: $logs/$name.log)"
  local start=$SECONDS
  if ( set -x; "$fn" ) >"$logs/$name.log" 2>&1; then
    touch "$stamps/$name"
    log "$name: done in $((SECONDS - start)) s"
  else
    log "$name: FAILED after $((SECONDS - start)) s; the end of its log:"
    tail -n 30 "$logs/$name.log"
    return 1
  fi
}

# optional_step NAME FUNCTION: like step, but a failure is remembered (stamps/NAME.failed)
# and the build goes on without it.
optional_step() {
  local name=$1
  if [ -f "$stamps/$name.failed" ]; then
    log "$name: failed before; left out (remove $stamps/$name.failed to try again)"
    return 0
  fi
  if ! step "$@"; then
    touch "$stamps/$name.failed"
    log "$name: left out of the Windows build"
  fi
}

cmake_cross() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release "$@"
}

# --- host packages -----------------------------------------------------------------

host_packages() {
  local packages=(g++-mingw-w64-x86-64-posix mingw-w64 libz-mingw-w64-dev wine wine64 nsis
                  ninja-build cmake dpkg-dev pkg-config zip unzip xvfb xauth xdotool
                  x11-apps imagemagick qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev
                  qt6-shader-baker libcli11-dev retroarch-dev googletest)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Source packages come from deb-src entries for the suites the machine already uses.
  local sources=/etc/apt/sources.list.d/korvix-deb-src.sources
  local need_update=
  if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo_cmd[@]}" tee "$sources" >/dev/null
    else
      grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/korvix-deb-src.list >/dev/null
    fi
    need_update=1
  fi
  if [ -n "$need_update" ] || [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# fetch SOURCE-PACKAGE: unpacks Debian's source (with Debian's patches applied) into
# src/SOURCE-PACKAGE.
fetch() {
  local pkg=$1
  rm -rf "$srcdir/$pkg.tmp"
  mkdir -p "$srcdir/$pkg.tmp"
  (cd "$srcdir/$pkg.tmp" && apt-get source "$pkg")
  local dir
  dir=$(find "$srcdir/$pkg.tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)
  rm -rf "$srcdir/$pkg"
  mv "$dir" "$srcdir/$pkg"
  rm -rf "$srcdir/$pkg.tmp"
}

sources() {
  for pkg in qt6-base qt6-multimedia libpng1.6 libzip libdivsufsort libretro-nestopia; do
    [ -d "$srcdir/$pkg" ] || fetch "$pkg"
  done
}

# --- libraries ---------------------------------------------------------------------

qtbase() {
  local b=$cache/build/qtbase
  rm -rf "$b"
  cmake_cross -S "$srcdir/qt6-base" -B "$b" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_printsupport=OFF
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

qtmultimedia() {
  local b=$cache/build/qtmultimedia
  rm -rf "$b"
  cmake_cross -S "$srcdir/qt6-multimedia" -B "$b" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_ffmpeg=OFF -DFEATURE_gstreamer=OFF
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

libpng() {
  local b=$cache/build/libpng
  rm -rf "$b"
  cmake_cross -S "$srcdir/libpng1.6" -B "$b" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_USE_STATIC_LIBS=ON
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

libzip() {
  local b=$cache/build/libzip
  rm -rf "$b"
  cmake_cross -S "$srcdir/libzip" -B "$b" -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DENABLE_BZIP2=OFF \
    -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
  # A static libzip: its header must not import from a DLL, and what it needs itself
  # links with it.
  sed -i -e 's/^Cflags: /Cflags: -DZIP_STATIC /' \
    -e 's/^Libs: \(.*\)-lzip *$/Libs: \1-lzip -ladvapi32 -lbcrypt -lz/' "$prefix/lib/pkgconfig/libzip.pc"
}

libdivsufsort() {
  local b=$cache/build/libdivsufsort
  rm -rf "$b"
  cmake_cross -S "$srcdir/libdivsufsort" -B "$b" -DBUILD_SHARED_LIBS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DIVSUFSORT64=OFF
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

googletest() {
  local b=$cache/build/googletest
  rm -rf "$b"
  cmake_cross -S /usr/src/googletest -B "$b" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
    -DINSTALL_GTEST=ON
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

# Header-only and API headers Korvix builds against, taken from Debian's packages.
headers() {
  mkdir -p "$prefix/include/libretro-common" "$prefix/share/cmake"
  cp /usr/include/libretro-common/libretro.h "$prefix/include/libretro-common/"
  cp -r /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/"
}

nestopia() {
  local s=$srcdir/libretro-nestopia
  make -C "$s/libretro" clean >/dev/null 2>&1 || true
  make -C "$s/libretro" -j"$jobs" platform=win CC=$triple-gcc-posix CXX=$triple-g++-posix \
    AR=$triple-gcc-ar-posix
  mkdir -p "$prefix/libretro"
  cp "$s/libretro/nestopia_libretro.dll" "$prefix/libretro/"
}

deps() {
  step host-packages host_packages
  step sources sources
  step headers headers
  step googletest googletest
  step libpng libpng
  step libzip libzip
  step libdivsufsort libdivsufsort
  optional_step nestopia nestopia
  step qtbase qtbase
  optional_step qtmultimedia qtmultimedia
}

case $what in
  deps) deps ;;
  *) echo "windows: unknown step $what" >&2; exit 2 ;;
esac
