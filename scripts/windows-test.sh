#!/usr/bin/env bash
# The Windows build's tests under Wine, after scripts/windows.sh has built it:
#  1. the core's GoogleTest suites and the CLI suite (against korvix-cli.exe), by ctest;
#  2. the zip unpacked into a folder whose path has blanks and non-ASCII letters, and
#     the programs started from there: korvix-cli.exe renders the demo's level 1 the
#     same as the Linux korvix-cli, plays it on the Nestopia core through the
#     korvix-console.exe helper (when the core was built);
#  3. the editor on Xvfb opens the demo from a ROM folder with such a name; its maze
#     view is pixel-equal to korvix-cli render of the level; a cell painted with the
#     mouse and Ctrl+S save the ROM and put a backup of the old file in Backups; both
#     are checked from Linux; Distribute Hack (Ctrl+Alt+S) makes an IPS patch against
#     the ROM as it was before, which the Linux korvix-cli applies to give the saved ROM.
# Usage: scripts/windows-test.sh [build-windows folder]
set -euo pipefail
{
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KORVIX_WINDOWS_CACHE:-$HOME/.cache/korvix-windows}
jobs=${KORVIX_JOBS:-6}
host=$root/build-windows-host
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
version=$(sed -n 's/^project(Korvix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
package=Korvix-$version-windows-x64
log() { printf '%s windows-test: %s\n' "$(date +%H:%M:%S)" "$*"; }
fail() { echo "windows-test: FAILED: $*" >&2; exit 1; }

# Tests that check what only a POSIX system does, left out under Wine:
posix_only=(
  # paths written the POSIX way ("/roms/P.nes", "<tmp>/chosen/options.ini") compared as text
  'EditorConfig\.(RecentFilesMove|EmptySlotsMove|RecentPathsDiffering)'
  'ProgramFoldersTest\.' 'PreferencesView\.' 'RomOpenerTest\.TheSignatureChooses'
  # the core in the system's libretro folder (on Windows it ships beside the programs)
  'PlayDefaults\.TheCoreIsInTheLibretroFolder'
  # folder permissions and the POSIX error texts ("No such file or directory")
  'EditorConfig\.(AFailedWriteNamesThePath|AReadOnlyFolderOrFile)'
  'ROMDataTest\.SaveTellsNoRoomFromAFileThatCannotBeWritten' 'CliErrorsTest\.ASaveThatCannotWrite'
  # /dev/zero and /dev/null as inputs, and the dynamic linker's list of a Linux program
  'endless_patch' 'korvix_cli_links_no_qt' 'CliErrorsTest\.OddPathsSayWhatTheyAre'
  'CliPatchFilesTest\.(InputsOverTheLimitAreRefusedNamingThatFile|AShortInputIsNamedAsShorterThanThePatchExpects)'
  # symbolic links, which Wine cannot make
  'CliPatchFilesTest\.ApplyNeverWritesOverItsOwnPatchOrInput'
)
exclude=$(IFS='|'; echo "${posix_only[*]}")
if [ "${1:-}" = --posix-only ]; then
  echo "$exclude"
  exit 0
fi

build=$(cd "${1:-$root/build-windows}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvix-wine.XXXXXX")
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

# Wine's own background processes are started here, outside ctest, so that they do not
# hold the output of a test open after it ended.
wineserver -p 60 </dev/null >/dev/null 2>&1 || true
wineboot </dev/null >/dev/null 2>&1 || true


log "core and CLI suites under Wine"
start=$SECONDS
(cd "$build" && ctest -j"$jobs" -E "$exclude" --output-on-failure >"$work/ctest.log" 2>&1) ||
  { tail -n 60 "$work/ctest.log"; fail "the core or CLI suite"; }
grep -E 'tests passed' "$work/ctest.log"
log "suites passed in $((SECONDS - start)) s"

# --- the zip, from a folder with blanks and non-ASCII letters ------------------------
place="$work/Zoë Tester/Mes Jeux Ä"
mkdir -p "$place"
unzip -q "$build/$package.zip" -d "$place"
folder="$place/$package"
[ -f "$folder/portable.txt" ] || fail "the zip has no portable.txt"
cli() { (cd "$folder" && wine "$folder/korvix-cli.exe" "$@"); }
# What the Windows program takes for a path of this machine.
win() { winepath -w "$1" 2>/dev/null; }

log "korvix-cli.exe from $(win "$folder")"
cli --version | grep -q "$version" || fail "korvix-cli.exe --version"
cli info "$(win "$folder/korvix-demo.nes")" >"$work/info.txt" || fail "korvix-cli.exe info"
"$host/korvix-cli" info "$folder/korvix-demo.nes" >"$work/info-linux.txt" 2>/dev/null || true
cli render "$(win "$folder/korvix-demo.nes")" 1 "$(win "$work/level1-windows.png")" --no-start ||
  fail "korvix-cli.exe render"
"$host/korvix-cli" render "$folder/korvix-demo.nes" 1 "$work/level1.png" --no-start
# What the editor's maze view shows: the maze with the start marker, doubled.
"$host/korvix-cli" render "$folder/korvix-demo.nes" 1 "$work/view.png"
[ "$(compare -metric AE "$work/level1.png" "$work/level1-windows.png" null: 2>&1)" = 0 ] ||
  fail "korvix-cli.exe renders level 1 differently from the Linux korvix-cli"
if [ -f "$folder/nestopia_libretro.dll" ]; then
  cli play "$(win "$folder/korvix-demo.nes")" --frames 120 >"$work/play.txt" 2>&1 ||
    { cat "$work/play.txt"; fail "korvix-cli.exe play on the Nestopia core"; }
  log "korvix-cli.exe play ran the demo on the core through korvix-console.exe"
fi

# --- the editor --------------------------------------------------------------------
if [ ! -f "$folder/korvix.exe" ]; then
  log "no korvix.exe in the zip (built without Qt): the editor is not tested"
  exit 0
fi
roms="$work/Zoë Tester/My ROMs"
mkdir -p "$roms"
cp "$folder/korvix-demo.nes" "$roms/korvix-demo.nes"
cp "$roms/korvix-demo.nes" "$work/original.nes"
# No grid lines over the maze (the comparison is pixel for pixel); saving does not stop
# for the question about mazes with errors; a backup before every save.
printf '[General]\r\nGridlines=0\r\nMazeErrorSaveWarning=0\r\nBackup=1\r\n' >"$folder/options.ini"

log "the editor under Wine on Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  root=$1 folder=$2 rom=$3 maze=$4 work=$5 original=$6 patch=$7
  source "$root/tests/ui/xvfb_editor.sh"
  (cd "$folder" && exec wine "$folder/korvix.exe" "$rom") &
  pid=$!
  status=1
  run() {
    editor=$(window_titled "^Korvix v0\\.1 - \\[korvix-demo\\.nes\\]") || return 1
    focus "$editor"
    # The first paint, and the palette notice gone: screenshots until the whole maze
    # shows pixel for pixel.
    local shot=$work/window.xwd found=""
    for _ in $(seq 1 60); do
      sleep 0.5
      xwd -silent -id "$editor" -out "$shot"
      found=$(node "$root/tests/windows/maze_view.mjs" equal "$shot" "$maze" 2>"$work/compare.txt") && break
      found=""
    done
    [ -n "$found" ] || { cat "$work/compare.txt" >&2; return 1; }
    read -r left top <<<"$found"
    echo "the maze view equals korvix-cli render at ($left, $top) of the window"
    # Paint cell (10, 5) with the left tile, then save.
    click 10,5 1
    key ctrl+s
    # "Changes saved." and its OK.
    box=$(window_titled "^Korvix v0\\.1\$") || return 1
    xdotool windowfocus "$box" 2>/dev/null || true
    key Return
    window_titled "^Korvix v0\\.1 - \\[korvix-demo\\.nes\\]\$" >/dev/null || return 1
    gone "^Korvix v0\\.1\$" || return 1
    # File > Distribute Hack: an IPS patch of the saved ROM against the copy kept from
    # before the edit. The original ROM box has the focus; its "..." button comes
    # before the output patch box.
    focus "$editor"
    key ctrl+alt+s
    dialog=$(window_titled "^Hack Distribution\$") || return 1
    focus "$dialog"
    key ctrl+a
    xdotool type --delay 30 "$original"
    key Tab Tab ctrl+a
    xdotool type --delay 30 "$patch"
    key Return
    # "The ROM ... was saved, and the patch was written:" and its OK.
    box=$(window_titled "^Korvix v0\\.1\$") || return 1
    xdotool windowfocus "$box" 2>/dev/null || true
    key Return
    gone "^Hack Distribution\$" || return 1
  }
  # Waits until no window is titled $1.
  gone() {
    for _ in $(seq 1 150); do
      xdotool search --name "$1" >/dev/null 2>&1 || return 0
      alive || return 1
      sleep 0.2
    done
    echo "the window titled \"$1\" stayed" >&2
    return 1
  }
  run && status=0
  finish
  exit "$status"
' smoke "$root" "$folder" "$(win "$roms/korvix-demo.nes")" "$work/view.png" "$work" \
  "$(win "$work/original.nes")" "$(win "$work/hack.ips")" ||
  fail "the editor smoke test"
wineserver -k 2>/dev/null || true

# Checked from Linux: the ROM was saved with the painted cell, and the backup in the
# portable folder holds the ROM as it was before.
cmp -s "$roms/korvix-demo.nes" "$work/original.nes" && fail "the ROM was not saved"
"$host/korvix-cli" info "$roms/korvix-demo.nes" >/dev/null || fail "the saved ROM does not open on Linux"
"$host/korvix-cli" render "$roms/korvix-demo.nes" 1 "$work/saved.png" --no-start
[ "$(compare -metric AE "$work/level1.png" "$work/saved.png" null: 2>&1)" != 0 ] ||
  fail "the painted cell is not in the saved ROM"
shopt -s nullglob
backups=("$folder"/Backups/MsPac*.zip)
[ ${#backups[@]} -eq 1 ] || fail "${#backups[@]} backups in $folder/Backups, not one"
unzip -p "${backups[0]}" korvix-demo.nes | cmp -s - "$work/original.nes" ||
  fail "the backup does not hold the ROM as it was before the save"
log "the editor saved the ROM and its backup, both checked from Linux"
# The patch made in the window turns the original into the saved ROM, applied on Linux.
[ -f "$work/hack.ips" ] || fail "Distribute Hack wrote no $work/hack.ips"
"$host/korvix-cli" apply "$work/hack.ips" "$work/original.nes" "$work/patched.nes" >/dev/null ||
  fail "the Linux korvix-cli does not apply the patch made in the window"
cmp -s "$work/patched.nes" "$roms/korvix-demo.nes" ||
  fail "the patch made in the window does not turn the original into the saved ROM"
log "Distribute Hack made an IPS patch that turns the original into the saved ROM on Linux"
log "all Windows tests passed"
exit
}
