#!/usr/bin/env bash
# Runs the installed programs the way a user of a desktop does: installed into a
# temporary DESTDIR under /usr, the prefix made read-only, HOME and the XDG variables
# pointing at temporary folders. The editor (under Xvfb) and korvix-cli find the
# shipped Resources, the editor's settings appear in XDG_CONFIG_HOME, its backups in
# XDG_DATA_HOME and its recovery files in XDG_STATE_HOME, and nothing is written under
# the prefix. Then the same programs copied into one folder with the
# marker portable.txt keep their settings next to themselves.
# Usage: installed_run_test.sh <build folder>
set -euo pipefail
build=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/korvix-installed.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
DESTDIR=$work/dest cmake --install "$build" --prefix /usr >/dev/null
prefix=$work/dest/usr
chmod -R a-w "$work/dest"
# Root writes through missing write permission, so the prefix is also compared with
# a listing of every file's size and time.
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
before=$(snapshot)

export HOME=$work/home
export XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data
export XDG_STATE_HOME=$work/state
export XDG_DATA_DIRS=$work/nothing-here
unset KORVIX_HOME
mkdir -p "$HOME"
cd "$HOME"

fail=0
check() {  # check <description> <command...>
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what" >&2
    fail=1
  fi
}

# Waits for a window whose title starts with $2 while the editor $1 runs with ROM $3.
run_editor() {
  "$(dirname "$0")/../ui/xvfb_run.sh" bash -c '
    "$1" "$3" &
    pid=$!
    found=1
    for _ in $(seq 1 200); do
      if xwininfo -root -tree | grep -qF "\"$2"; then found=0; break; fi
      kill -0 "$pid" 2>/dev/null || { echo "korvix exited before its window appeared" >&2; break; }
      sleep 0.2
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit "$found"
  ' run "$1" "$2" "$3"
}

rom=$work/korvix-demo.nes
chmod u+w "$work"
cp "$prefix/share/korvix/Resources/korvix-demo.nes" "$rom"

# The editor: opens the demo with the shipped data file, and writes its settings to
# the XDG config folder at start.
check "the installed editor shows the demo" \
  run_editor "$prefix/bin/korvix" "Korvix v0.1 - [korvix-demo.nes]" "$rom"
check "options.ini in XDG_CONFIG_HOME/korvix" test -s "$XDG_CONFIG_HOME/korvix/options.ini"

# An edit, a save and a crash with the installed editor (edit_save_crash.sh): the
# recovery file in XDG_STATE_HOME, the backup in XDG_DATA_HOME, and the edits offered
# back at the next start.
# Erasing the level to pellets leaves the maze with errors: the save is not to stop
# for the question about them.
sed -i 's/^MazeErrorSaveWarning=.*/MazeErrorSaveWarning=0/' "$XDG_CONFIG_HOME/korvix/options.ini"
check "the maze question turned off" grep -q '^MazeErrorSaveWarning=0' "$XDG_CONFIG_HOME/korvix/options.ini"
check "edits saved, backed up and recovered in the XDG folders" \
  "$(dirname "$0")/../ui/xvfb_run.sh" "$(dirname "$0")/edit_save_crash.sh" "$prefix/bin/korvix" "$rom" \
  "$XDG_STATE_HOME/korvix" "$XDG_DATA_HOME/korvix/Backups"

# korvix-cli: the data file by signature and the palette routine from the prefix.
check "korvix-cli info finds the shipped data file" \
  bash -c '"$1" info "$2" >"$3/info.txt"' cli "$prefix/bin/korvix-cli" "$rom" "$work"
check "korvix-cli names the demo's data file" grep -q "Korvix Demo.ini" "$work/info.txt"
check "korvix-cli export-level" "$prefix/bin/korvix-cli" export-level "$rom" 1 "$work/one.pac"
check "korvix-cli set writes the ROM" "$prefix/bin/korvix-cli" set "$rom" --lives 4

after=$(snapshot)
if [ "$before" != "$after" ]; then
  echo "FAIL: something was written under the prefix:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail=1
fi
if find "$work/dest" -newer "$rom" -print | grep -q .; then
  echo "FAIL: files under the prefix are newer than the test's ROM" >&2
  fail=1
fi

# Portable: the same programs in one folder with the marker write next to themselves
# and leave the XDG folders alone.
portable=$work/portable
mkdir -p "$portable"
cp "$prefix/bin/korvix" "$prefix/bin/korvix-cli" "$portable/"
cp -r "$prefix/share/korvix/Resources" "$portable/Resources"
chmod -R u+w "$portable"
touch "$portable/portable.txt"
rm -rf "$XDG_CONFIG_HOME"
check "the portable editor shows the demo" \
  run_editor "$portable/korvix" "Korvix v0.1 - [korvix-demo.nes]" "$rom"
check "options.ini next to the portable executable" test -s "$portable/options.ini"
check "the portable editor left XDG_CONFIG_HOME alone" test ! -e "$XDG_CONFIG_HOME"
check "portable korvix-cli reads its own Resources" \
  bash -c '"$1" info "$2" | grep -q "Korvix Demo.ini"' cli \
  "$portable/korvix-cli" "$rom"

exit $fail
