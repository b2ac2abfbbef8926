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
# The whole script is read before it runs (the braces), so editing it during a long
# build does not change the running one.
{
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
  local start=$SECONDS status
  # errexit holds inside the step only when its status is not being tested.
  set +e
  ( set -ex; "$fn" ) >"$logs/$name.log" 2>&1
  status=$?
  set -e
  if [ $status -eq 0 ]; then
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
                  qt6-shader-baker qt6-shadertools-dev libcli11-dev retroarch-dev googletest)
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
  for pkg in libpng1.6 libzip libdivsufsort libretro-nestopia qt6-base qt6-shadertools qt6-multimedia; do
    [ -d "$srcdir/$pkg" ] || fetch "$pkg"
  done
}

# What the core and its suite need: no Qt.
core_sources() {
  for pkg in libpng1.6 libzip libdivsufsort; do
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

# Qt Multimedia compiles its shaders with Qt Shader Tools; the host's qsb
# (qt6-shader-baker) runs them.
qtshadertools() {
  local b=$cache/build/qtshadertools
  rm -rf "$b"
  cmake_cross -S "$srcdir/qt6-shadertools" -B "$b" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

# Qt Multimedia with its Windows Media Foundation backend. MinGW names the WMF
# libraries in lower case, which Qt's search does not try.
qtmultimedia() {
  [ -f "$prefix/lib/cmake/Qt6ShaderTools/Qt6ShaderToolsConfig.cmake" ]
  local b=$cache/build/qtmultimedia lib=/usr/$triple/lib
  rm -rf "$b"
  # The sources include Windows SDK headers in the SDK's own case (Mferror.h); MinGW's
  # are lower case. A folder of forwarding headers bridges the two.
  local aliases=$cache/build/mingw-header-case
  rm -rf "$aliases"
  mkdir -p "$aliases"
  local header
  for header in $(grep -rhoE '#include [<"][A-Za-z0-9_]+\.h[>"]' "$srcdir/qt6-multimedia/src" |
                  sed 's/#include .\(.*\)./\1/' | sort -u); do
    local lower=${header,,}
    if [ "$header" != "$lower" ] && [ ! -f "/usr/share/mingw-w64/include/$header" ] &&
       [ -f "/usr/share/mingw-w64/include/$lower" ]; then
      printf '#include <%s>\n' "$lower" >"$aliases/$header"
    fi
  done
  if ! { cmake_cross -S "$srcdir/qt6-multimedia" -B "$b" \
           -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
           -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_ffmpeg=OFF \
           -DFEATURE_gstreamer=OFF -DFEATURE_spatialaudio=OFF \
           -DWMF_MF_LIBRARY=$lib/libmf.a -DWMF_MFUUID_LIBRARY=$lib/libmfuuid.a \
           -DWMF_MFPLAT_LIBRARY=$lib/libmfplat.a -DWMF_MFCORE_LIBRARY=$lib/libmfcore.a \
           -DWMF_PROPSYS_LIBRARY=$lib/libpropsys.a -DCMAKE_CXX_FLAGS="-I$aliases" &&
         cmake --build "$b" -j"$jobs" && cmake --install "$b"; }; then
    # Nothing half-installed may make Korvix think it has Qt Multimedia.
    rm -rf "$prefix"/lib/cmake/Qt6Multimedia* "$prefix"/lib/cmake/Qt6SpatialAudio* \
      "$prefix"/lib/cmake/Qt6BundledResonanceAudio "$prefix"/include/QtMultimedia* \
      "$prefix"/include/QtSpatialAudio "$prefix"/bin/Qt6Multimedia*.dll
    return 1
  fi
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

core_deps() {
  step host-packages host_packages
  step core-sources core_sources
  step headers headers
  step googletest googletest
  step libpng libpng
  step libzip libzip
  step libdivsufsort libdivsufsort
}

deps() {
  core_deps
  step sources sources
  optional_step nestopia nestopia
  step qtbase qtbase
  optional_step qtshadertools qtshadertools
  optional_step qtmultimedia qtmultimedia
}

# --- Korvix ------------------------------------------------------------------------

build=$root/build-windows
host=$root/build-windows-host
version=$(sed -n 's/^project(Korvix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package=Korvix-$version-windows-x64
mingw_runtime=(/usr/lib/gcc/$triple/12-posix/libstdc++-6.dll
               /usr/lib/gcc/$triple/12-posix/libgcc_s_seh-1.dll
               /usr/$triple/lib/libwinpthread-1.dll)

# The DLLs a program or library imports, as objdump names them.
imports() { "$triple-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

# Copies into folder $1 every DLL of ours (Qt, the MinGW runtime) that the files
# $2... need, and what those need in turn.
copy_dlls() {
  local dest=$1; shift
  local todo=("$@") seen=" "
  while [ ${#todo[@]} -gt 0 ]; do
    local file=${todo[0]}; todo=("${todo[@]:1}")
    local dll
    for dll in $(imports "$file"); do
      case $seen in *" $dll "*) continue ;; esac
      seen="$seen$dll "
      local found=
      for dir in "$prefix/bin" "/usr/lib/gcc/$triple/12-posix" "/usr/$triple/lib"; do
        if [ -f "$dir/$dll" ]; then found=$dir/$dll; break; fi
      done
      [ -n "$found" ] || continue   # a system DLL
      cp -u "$found" "$dest/"
      todo+=("$found")
    done
  done
}

# Resources/ and the demo cartridge are the same on every system: a host build makes them.
host_resources() {
  "$root/scripts/setup.sh"
  # The host build is a Linux one: it must not find the Windows libraries' pkg-config
  # files that the cross build uses.
  env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release
  env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH \
    cmake --build "$host" -j"$jobs" --target korvix_resources korvix_demo_rom korvix-cli
}

korvix_build() {
  local editor=ON
  [ -f "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] || editor=OFF
  cmake -G Ninja -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DKORVIX_WINDOWS_EDITOR=$editor \
    -DKORVIX_NES_CORE="$build/nestopia_libretro.dll" \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
  cmake --build "$build" -j"$jobs"
  # The build folder runs like the unpacked zip: Resources, the demo, the core and the
  # DLLs beside the programs.
  rm -rf "$build/Resources"
  cp -r "$host/Resources" "$build/Resources"
  cp "$host/korvix-demo.nes" "$build/"
  touch "$build/portable.txt"
  [ ! -f "$prefix/libretro/nestopia_libretro.dll" ] || cp -u "$prefix/libretro/nestopia_libretro.dll" "$build/"
  cp -u "${mingw_runtime[@]}" "$build/"
  copy_dlls "$build" "$build"/*.exe
  if [ -f "$build/korvix.exe" ]; then qt_plugins "$build"; fi
}

# The Qt plugins the editor loads: the Windows platform, the Windows style, the image
# formats it reads, and the multimedia backend when there is one.
qt_plugins() {
  local dest=$1
  local plugin
  for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll \
                multimedia/windowsmediaplugin.dll; do
    [ -f "$prefix/plugins/$plugin" ] || continue
    mkdir -p "$dest/$(dirname "$plugin")"
    cp -u "$prefix/plugins/$plugin" "$dest/$plugin"
    copy_dlls "$dest" "$prefix/plugins/$plugin"
  done
}

pack() {
  local stage=$build/package/$package
  rm -rf "$build/package"
  mkdir -p "$stage"
  local exe
  for exe in korvix.exe korvix-cli.exe korvix-console.exe; do
    [ -f "$build/$exe" ] && cp "$build/$exe" "$stage/"
  done
  cp -r "$build/Resources" "$stage/"
  cp "$build/korvix-demo.nes" "$stage/"
  [ ! -f "$build/nestopia_libretro.dll" ] || cp "$build/nestopia_libretro.dll" "$stage/"
  cp "${mingw_runtime[@]}" "$stage/"
  copy_dlls "$stage" "$stage"/*.exe "$stage"/*.dll
  [ ! -f "$stage/korvix.exe" ] || qt_plugins "$stage"
  cp "$root/README.md" "$stage/README.md"
  printf '%s\n' "Korvix keeps its settings, backups and recovery files in this folder while" \
    "this file is here. Remove it to keep them in %APPDATA%\\Korvix and" \
    "%LOCALAPPDATA%\\Korvix instead." > "$stage/portable.txt"
  (cd "$build/package" && rm -f "$build/$package.zip" && zip -qr "$build/$package.zip" "$package")
  if command -v makensis >/dev/null 2>&1 && [ -f "$stage/korvix.exe" ]; then
    makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/$package-setup.exe" \
      "$root/scripts/windows-installer.nsi"
  fi
  ls -l "$build/$package.zip" "$build/$package-setup.exe" 2>/dev/null || true
}

build_all() {
  deps
  # The host build and Korvix follow the source: no stamps, ninja and make redo what changed.
  log "host resources (log: $logs/host-resources.log)"
  host_resources >"$logs/host-resources.log" 2>&1 || { tail -n 30 "$logs/host-resources.log"; exit 1; }
  log "korvix (log: $logs/korvix.log)"
  local start=$SECONDS
  korvix_build >"$logs/korvix.log" 2>&1 || { tail -n 40 "$logs/korvix.log"; exit 1; }
  log "korvix: built in $((SECONDS - start)) s"
  pack >"$logs/pack.log" 2>&1 || { tail -n 30 "$logs/pack.log"; exit 1; }
  log "packed $build/$package.zip"
}

# The core and its suite alone, built without Qt and run under Wine (the test command
# runs this part).
core_only() {
  core_deps
  local core_build=$root/build-windows-core start=$SECONDS
  log "core (log: $logs/core.log)"
  {
    cmake -G Ninja -S "$root" -B "$core_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release -DKORVIX_WINDOWS_EDITOR=OFF \
      -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" &&
      cmake --build "$core_build" -j"$jobs" &&
      cp -u "${mingw_runtime[@]}" "$core_build/" &&
      rm -rf "$core_build/Resources" && cp -r "$root/build/Resources" "$core_build/Resources" &&
      cp "$root/build/korvix-demo.nes" "$core_build/"
  } >"$logs/core.log" 2>&1 || { tail -n 40 "$logs/core.log"; exit 1; }
  log "core: built in $((SECONDS - start)) s"
  wineserver -p 60 </dev/null >/dev/null 2>&1 || true
  wineboot </dev/null >/dev/null 2>&1 || true
  (cd "$core_build" && ctest -j"$jobs" -E "$("$root/scripts/windows-test.sh" --posix-only)" \
     --output-on-failure >"$logs/core-tests.log" 2>&1) ||
    { tail -n 60 "$logs/core-tests.log"; exit 1; }
  grep 'tests passed' "$logs/core-tests.log"
  log "core: built and tested under Wine in $((SECONDS - start)) s"
}

case $what in
  deps) deps ;;
  core) core_only ;;
  build) build_all ;;
  test) "$root/scripts/windows-test.sh" "$build" ;;
  all) build_all; "$root/scripts/windows-test.sh" "$build" ;;
  *) echo "windows: unknown step $what" >&2; exit 2 ;;
esac
exit
}
