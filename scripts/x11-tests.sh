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

# Starts an Xvfb and sets display to its number once a client can open it.
# Xvfb picks a free display itself and writes its number to the descriptor;
# when several stages start and stop servers side by side, a server may name
# a display that no client then reaches, so such a server is stopped and
# another started.
display=""
start_xvfb() {
  for _ in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -s "$work/display" ] && break
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      display=":$(head -n1 "$work/display")"
      for _ in $(seq 50); do
        xprop -display "$display" -root >/dev/null 2>&1 && return 0
        sleep 0.1
      done
    fi
    cat "$work/xvfb.log" >&2
    stop_xvfb
  done
  echo "Xvfb did not start" >&2
  exit 1
}

failed=()
timings=()
for wm in "${managers[@]}"; do
  started=$SECONDS
  start_xvfb
  echo "== x11 tests under $wm on $display"
  # No session bus of the caller's desktop reaches the window manager or the tests.
  if ! DISPLAY="$display" dbus-run-session -- bash scripts/x11-session.sh "$build" "$wm" "$work"; then
    failed+=("$wm")
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; echo "Xvfb ended under $wm" >&2; }
  fi
  stop_xvfb
  timings+=("$wm $((SECONDS - started)) s")
done

echo "x11 tests took: $(IFS=,; echo "${timings[*]}" | sed 's/,/, /g')"
if [ ${#failed[@]} -gt 0 ]; then
  echo "x11 tests failed under: ${failed[*]}" >&2
  exit 1
fi
