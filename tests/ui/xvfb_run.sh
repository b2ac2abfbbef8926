#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, as `xvfb-run -a [-s ARGS] COMMAND...`
# does, but lets Xvfb choose the free display itself (-displayfd): tests started side by
# side then never pick the same display number, which xvfb-run's search for a free one
# can do when two start at once. The server runs with -noreset: by default it resets when
# its last client disconnects (xdotool ending, the editor killed) and drops the clients
# that connect while it resets, so an editor started just then could not open the display
# on a loaded machine.
set -uo pipefail
server_args=(-screen 0 1280x1024x24)
while [ $# -gt 0 ]; do
  case $1 in
    -a) shift ;;
    -s) read -r -a server_args <<<"$2"; shift 2 ;;
    *) break ;;
  esac
done
work=$(mktemp -d "${TMPDIR:-/tmp}/korvix-xvfb.XXXXXX")
Xvfb -displayfd 3 "${server_args[@]}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
for _ in $(seq 1 300); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "xvfb_run: Xvfb did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
"$@"
