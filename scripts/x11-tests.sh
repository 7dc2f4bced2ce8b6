#!/usr/bin/env bash
# Runs the tests labelled x11 (what a window manager makes of the program's
# windows) under a private Xvfb, once with each window manager. Usage:
#   scripts/x11-tests.sh [build folder] [window manager...]
# (default: build, then openbox, metacity, xfwm4, icewm and kwin_x11). Each
# window manager runs with the tests in a session bus of its own
# (scripts/x11-session.sh). Fails when a test fails, or none runs, under any.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
managers=("$@")
[ ${#managers[@]} -gt 0 ] || managers=(openbox metacity xfwm4 icewm kwin_x11)

work=$(mktemp -d /tmp/juva-x11.XXXXXX)
xvfb_pid=""
stop_xvfb() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  xvfb_pid=""
}
trap 'stop_xvfb; rm -rf "$work"' EXIT

failed=()
timings=()
for wm in "${managers[@]}"; do
  started=$SECONDS
  # Xvfb picks a free display itself and writes its number to the descriptor.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
  echo "== x11 tests under $wm on :$(head -n1 "$work/display")"
  # No session bus of the caller's desktop reaches the window manager or the tests.
  DISPLAY=":$(head -n1 "$work/display")" dbus-run-session -- bash scripts/x11-session.sh "$build" "$wm" "$work" \
    || failed+=("$wm")
  stop_xvfb
  timings+=("$wm $((SECONDS - started)) s")
done

echo "x11 tests took: $(IFS=,; echo "${timings[*]}" | sed 's/,/, /g')"
if [ ${#failed[@]} -gt 0 ]; then
  echo "x11 tests failed under: ${failed[*]}" >&2
  exit 1
fi
