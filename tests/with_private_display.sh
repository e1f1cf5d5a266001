#!/usr/bin/env bash
# Runs a command on an Xvfb server of its own. Xvfb takes a display number no other server holds and
# reports it (-displayfd) once it accepts clients, so the command never drives another program's X server.
# -noreset: a server resets itself whenever its last client leaves and drops a client that connects
# meanwhile, so a command's first connection could fail.
#
#   tests/with_private_display.sh COMMAND [ARG...]
#   VBELT_SCREEN        the screen's size and depth (default 1280x1024x24)
#   VBELT_WINDOW_MANAGER  a window manager to run on the display first (openbox), once it manages it
set -euo pipefail
dir=$(mktemp -d)
server=
wm=
cleanup() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${VBELT_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
for _ in $(seq 300); do
  if [ -s "$dir/display" ]; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.1
done
number=$(tr -dc '0-9' <"$dir/display" || true)
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
if [ -n "${VBELT_WINDOW_MANAGER:-}" ]; then
  command -v "$VBELT_WINDOW_MANAGER" >/dev/null || { echo "no $VBELT_WINDOW_MANAGER: skipped" >&2; exit 77; }
  # openbox runs its start-up command once it manages the screen.
  DISPLAY=:$number "$VBELT_WINDOW_MANAGER" --startup "touch $dir/managed" >"$dir/wm.log" 2>&1 &
  wm=$!
  for _ in $(seq 300); do
    if [ -e "$dir/managed" ] || ! kill -0 "$wm" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ ! -e "$dir/managed" ]; then
    echo "$VBELT_WINDOW_MANAGER did not start:" >&2
    cat "$dir/wm.log" >&2
    exit 1
  fi
fi
DISPLAY=:$number "$@"
