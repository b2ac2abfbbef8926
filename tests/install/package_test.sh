#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks its contents and fields:
# the installed files under /usr, dependencies found by dpkg-shlibdeps, and the
# emulator core as a recommendation.
# Usage: package_test.sh <build folder>
set -euo pipefail
build=$1
id=org.korvix.Korvix

out=$(mktemp -d "${TMPDIR:-/tmp}/korvix-package.XXXXXX")
trap 'rm -rf "$out"' EXIT
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) || {
  cat "$out/cpack.log" >&2
  exit 1
}
deb=$(find "$out" -maxdepth 1 -name 'korvix_*.deb' | head -n 1)
if [ -z "$deb" ]; then
  echo "cpack wrote no korvix_*.deb" >&2
  cat "$out/cpack.log" >&2
  exit 1
fi

fail=0
listing=$(dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
for f in ./usr/bin/korvix ./usr/bin/korvix-cli \
    ./usr/share/korvix/Resources/data.dat ./usr/share/korvix/Resources/palhack.bin \
    ./usr/share/korvix/Resources/MirrorSetup.ini ./usr/share/korvix/Resources/korvix-demo.nes \
    "./usr/share/korvix/Resources/Korvix Demo.ini" \
    "./usr/share/korvix/Resources/Palettes/Korvix Default.pal" \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/mime/packages/$id.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg \
    ./usr/share/icons/hicolor/48x48/apps/$id.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
    ./usr/share/man/man1/korvix.1 ./usr/share/man/man1/korvix-cli.1; do
  if ! grep -qxF -- "$f" <<<"$listing"; then
    echo "the package lacks $f" >&2
    fail=1
  fi
done
# The play-test helper goes with the editor whenever the build has it.
if [ -x "$build/korvix-console" ] && ! grep -qxF ./usr/bin/korvix-console <<<"$listing"; then
  echo "the package lacks ./usr/bin/korvix-console" >&2
  fail=1
fi
if grep -q 'portable.txt\|options.ini' <<<"$listing"; then
  echo "the package holds portable.txt or options.ini" >&2
  fail=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for lib in libqt6widgets6 libzip4 libc6; do
  grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends" >&2; fail=1; }
done
grep -q 'libretro-nestopia' <<<"$recommends" || { echo "Recommends: $recommends" >&2; fail=1; }
[ "$(dpkg-deb -f "$deb" Package)" = korvix ] || fail=1

exit $fail
