#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under the prefix /usr and checks what a
# desktop needs: every file in its place, a desktop entry and AppStream metadata the
# validators accept, a MIME package that update-mime-database reads, icons of the
# sizes they claim and man pages that format without warnings.
# Usage: install_test.sh <build folder>
set -euo pipefail
build=$1
id=org.korvix.Korvix

destdir=$(mktemp -d "${TMPDIR:-/tmp}/korvix-install.XXXXXX")
trap 'chmod -R u+w "$destdir"; rm -rf "$destdir"' EXIT
DESTDIR=$destdir cmake --install "$build" --prefix /usr >/dev/null
root=$destdir/usr

fail=0
for f in bin/korvix bin/korvix-cli \
    share/korvix/Resources/data.dat "share/korvix/Resources/Korvix Demo.ini" \
    share/korvix/Resources/palhack.bin share/korvix/Resources/MirrorSetup.ini \
    share/korvix/Resources/korvix-demo.nes \
    "share/korvix/Resources/Palettes/Korvix Default.pal" \
    "share/korvix/Resources/Palettes/Korvix Composite.pal" \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/mime/packages/$id.xml \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/korvix.1 share/man/man1/korvix-cli.1; do
  if [ ! -s "$root/$f" ]; then
    echo "missing or empty: $f" >&2
    fail=1
  fi
done
for f in korvix korvix-cli; do
  [ -x "$root/bin/$f" ] || { echo "not executable: bin/$f" >&2; fail=1; }
done
if [ -x "$build/korvix-console" ] && [ ! -x "$root/bin/korvix-console" ]; then
  echo "not installed: bin/korvix-console" >&2
  fail=1
fi
# The build tree's marker must not make an installed program portable.
if find "$root" -name portable.txt -o -name options.ini | grep -q .; then
  echo "the install holds portable.txt or options.ini" >&2
  fail=1
fi

desktop-file-validate "$root/share/applications/$id.desktop" || fail=1
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail=1

# Each PNG's IHDR gives its width and height: bytes 16..23, big-endian.
for size in 16 22 24 32 48 64 128 256 512; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then
    echo "missing icon ${size}x${size}" >&2
    fail=1
    continue
  fi
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  if [ "$w" != "$size" ] || [ "$h" != "$size" ]; then
    echo "icon ${size}x${size} is ${w}x${h}" >&2
    fail=1
  fi
done
xmllint --noout "$root/share/icons/hicolor/scalable/apps/$id.svg" || fail=1

# The MIME package compiles, and its globs name both types.
mime=$destdir/mime
mkdir -p "$mime/packages"
cp "$root/share/mime/packages/$id.xml" "$mime/packages/"
update-mime-database "$mime" || fail=1
grep -q '^application/x-korvix-level:\*\.pac$' "$mime/globs" || { echo "no *.pac glob" >&2; fail=1; }
grep -q '^application/x-nes-rom:\*\.nes$' "$mime/globs" || { echo "no *.nes glob" >&2; fail=1; }
# The desktop entry offers the editor for ROMs; its command line takes a ROM, so it
# does not claim level files, which are imported from inside the editor.
grep -q '^MimeType=.*application/x-nes-rom;' "$root/share/applications/$id.desktop" || fail=1
if grep -q '^MimeType=.*application/x-korvix-level' "$root/share/applications/$id.desktop"; then
  echo "the desktop entry claims level files, which korvix cannot open from its command line" >&2
  fail=1
fi

for page in korvix korvix-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l \
    "$root/share/man/man1/$page.1" 2>&1 >/dev/null || true)
  if [ -n "$warnings" ]; then
    echo "man page $page.1: $warnings" >&2
    fail=1
  fi
done

exit $fail
