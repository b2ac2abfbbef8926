#!/usr/bin/env bash
# Run under a virtual X server by installed_run_test.sh: the editor opens the ROM, an
# edit (F8, Erase Level (Pellets)) leaves a recovery file in the state folder, Ctrl+S
# saves with a backup in the backups folder and takes the recovery file away (its
# message answered with Return), more edits bring it back, SIGKILL leaves it, and the
# next start, with the same ROM on its command line as the desktop entry gives it,
# offers the edits back: Return answers Yes, the title shows the restored, unsaved ROM,
# and nothing more happens: no question follows (the Keyboard Layout opens at once),
# the ROM file stays as it was and the recovery file stays.
# Usage: edit_save_crash.sh <korvix> <ROM> <state folder> <backups folder>
set -uo pipefail
korvix=$1
rom=$2
state=$3
backups=$4

source "$(dirname "$0")/../ui/xvfb_editor.sh"

say() { echo "$*" >&2; }
recovery() { compgen -G "$state/*" >/dev/null; }
no_recovery() { ! recovery; }
backup() { compgen -G "$backups/MsPac *.zip" >/dev/null; }
wait_for() {  # wait_for <what> <command...>
  local what=$1
  shift
  for _ in $(seq 1 150); do
    "$@" && return 0
    sleep 0.2
  done
  say "no $what"
  return 1
}

start_editor "$korvix" "$rom"
editor=$(window_titled '^Korvix v0\.1 - \[korvix-demo\.nes\]') || { finish; exit 1; }
focus "$editor" || { finish; exit 1; }
key F8
wait_for "recovery file in $state" recovery || { finish; exit 1; }
key ctrl+s
wait_for "backup in $backups" backup || { finish; exit 1; }
wait_for "recovery file gone after the save" no_recovery || { finish; exit 1; }
# "Changes saved." waits for OK.
box=$(window_titled '^Korvix v0\.1$') || { finish; exit 1; }
focus "$box" || { finish; exit 1; }
key Return
focus "$editor" || { finish; exit 1; }
key Prior F8
wait_for "recovery file after more edits" recovery || { finish; exit 1; }
kill -9 "$pid"
wait "$pid" 2>/dev/null
recovery || { say "the recovery file went with the editor"; exit 1; }

saved=$(mktemp "${TMPDIR:-/tmp}/korvix-saved.XXXXXX")
trap 'rm -f "$saved"' EXIT
cp "$rom" "$saved"
start_editor "$korvix" "$rom"
restored() { [ -n "$(xdotool search --name '^Korvix v0\.1 - \[korvix-demo\.nes\] \*' 2>/dev/null)" ]; }
for _ in $(seq 1 150); do
  restored && break
  for id in $(xdotool search --name '^Korvix v0\.1$' 2>/dev/null); do
    xdotool windowfocus "$id" 2>/dev/null && xdotool key --clearmodifiers Return 2>/dev/null
  done
  alive 2>/dev/null || break
  sleep 0.3
done
status=0
restored || { say "the restarted editor did not restore the edits"; status=1; }
if [ "$status" -eq 0 ]; then
  # A question left open would take the key, and the layout would never show.
  editor=$(window_titled '^Korvix v0\.1 - \[korvix-demo\.nes\] \*') && focus "$editor" && key ctrl+F1
  window_titled '^Keyboard Layout$' >/dev/null ||
    { say "something stood between the restore and the editor"; status=1; }
  cmp -s "$rom" "$saved" || { say "the ROM was written after the restore"; status=1; }
  recovery || { say "the restored edits lost their recovery file"; status=1; }
fi
finish
exit "$status"
