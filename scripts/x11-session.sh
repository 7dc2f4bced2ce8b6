#!/usr/bin/env bash
# One window manager's share of scripts/x11-tests.sh, run inside the session
# bus that dbus-run-session made for it, on the X display in DISPLAY: starts
# the window manager, waits until it owns the screen, runs the tests labelled
# x11, and stops the window manager and whatever it started on the bus.
# Usage: scripts/x11-session.sh build-folder window-manager log-folder
set -euo pipefail
build=$1
wm=$2
logs=$3

# Polls command until it succeeds, for up to limit tenths of a second.
wait_until() {
  local limit=$1
  shift
  for _ in $(seq "$limit"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The window manager owns the screen once the root names its check window.
wm_runs() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "org.freedesktop.DBus.$1" "${@:2}"
}

# kwin takes the screen before it offers its own interface on the bus, which
# it does once its set-up is through.
kwin_runs() {
  wm_runs && bus NameHasOwner string:org.kde.KWin | grep -q 'boolean true'
}

# The processes of the programs on this bus (the window manager's settings
# daemon, the accessibility bus, a shortcut daemon), but this shell.
bus_programs() {
  local name pid
  for name in $(bus ListNames | sed -n 's/^ *string "\(:[^"]*\)"$/\1/p'); do
    pid=$(bus GetConnectionUnixProcessID "string:$name" 2>/dev/null | sed -n 's/^ *uint32 //p') || continue
    [ -n "$pid" ] && [ "$pid" != "$$" ] && echo "$pid"
  done | sort -u
}

# Sends signal TERM to the processes and waits up to five seconds for them to end.
end_processes() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  for _ in $(seq 50); do
    local left=0
    for pid in "$@"; do
      kill -0 "$pid" 2>/dev/null && left=1
    done
    [ $left -eq 0 ] && return 0
    sleep 0.1
  done
  echo "still running after five seconds: $*" >&2
}

wm_pid=""
stop() {
  [ -z "$wm_pid" ] || { end_processes "$wm_pid"; wait "$wm_pid" 2>/dev/null || true; }
  wm_pid=""
  # Helpers that the window manager or the tests started through the bus.
  local helpers
  mapfile -t helpers < <(bus_programs)
  end_processes "${helpers[@]}"
}
trap stop EXIT

ready=wm_runs
limit=100
case "$wm" in
  openbox | metacity) command=("$wm" --sm-disable) ;;
  xfwm4) command=(xfwm4 --sm-client-disable) ;;
  icewm) command=(icewm) ;; # with its task bar, as a user has it
  kwin_x11)
    command=(kwin_x11)
    ready=kwin_runs
    limit=300
    ;;
  *) command=("$wm") ;;
esac

"${command[@]}" >"$logs/$wm.log" 2>&1 &
wm_pid=$!
if ! wait_until "$limit" "$ready"; then
  cat "$logs/$wm.log"
  echo "$wm did not take the screen" >&2
  exit 1
fi
JUVA_TEST_WM=$wm ctest --test-dir "$build" -L x11 --no-tests=error --output-on-failure --timeout 600
# Rows that ran after the window manager ended judged a screen without one.
if ! kill -0 "$wm_pid" 2>/dev/null; then
  cat "$logs/$wm.log"
  echo "$wm ended while the tests ran" >&2
  exit 1
fi
