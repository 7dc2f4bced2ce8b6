#!/usr/bin/env bash
# Runs the tests labelled x11 (what a window manager makes of the program's
# windows) under a private Xvfb, once with each window manager. Usage:
#   scripts/x11-tests.sh [build folder] [window manager...]
# (default: build, then openbox and metacity). Fails when a test fails under any.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
managers=("$@")
[ ${#managers[@]} -gt 0 ] || managers=(openbox metacity)

work=$(mktemp -d /tmp/juva-x11.XXXXXX)
xvfb_pid=""
wm_pid=""
stop() {
  [ -z "$wm_pid" ] || { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  wm_pid=""
  xvfb_pid=""
}
trap 'stop; rm -rf "$work"' EXIT

# Polls command until it succeeds, for up to ten seconds.
wait_until() {
  for _ in $(seq 100); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The window manager owns the screen once the root names its check window.
wm_runs() {
  xprop -display "$DISPLAY" -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

failed=()
for wm in "${managers[@]}"; do
  # Xvfb picks a free display itself and writes its number to the descriptor.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until test -s "$work/display" || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  "$wm" >"$work/$wm.log" 2>&1 &
  wm_pid=$!
  if ! wait_until wm_runs; then
    cat "$work/$wm.log"
    echo "$wm did not take the screen" >&2
    exit 1
  fi
  echo "== x11 tests under $wm on $DISPLAY"
  JUVA_TEST_WM=$wm ctest --test-dir "$build" -L x11 --output-on-failure --timeout 600 || failed+=("$wm")
  stop
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "x11 tests failed under: ${failed[*]}" >&2
  exit 1
fi
