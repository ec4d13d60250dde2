#!/usr/bin/env bash
# scripts/run on each kind of display: a Wayland compositor that answers, a
# Wayland socket left behind by a compositor that is gone (with and without
# an X server), and no display at all.
# Usage: run_script_test.sh SCRIPTS_RUN BUILD_DIR
set -euo pipefail
run=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v weston >/dev/null || { echo "weston is not installed: skipped" >&2; exit 77; }
source "$here/../e2e/x11_session.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
  x11_session_cleanup
}
trap cleanup EXIT

# Starts a headless Weston on the socket $1 and waits for it to listen.
start_weston() {
  XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$1" --idle-time=0 \
    --no-config >"$runtime/$1.log" 2>&1 &
  weston_pid=$!
  pids+=("$weston_pid")
  local deadline=$((SECONDS + 20))
  until [ -S "$runtime/$1" ] && XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$1 wayland-info >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "weston did not start: $(cat "$runtime/$1.log")"
    sleep 0.2
  done
}

expected=$runtime/expected
for ((i = 0; i < 23; i++)); do
  printf 'vlan %d\r\nport Ethernet0/0/%d\r\nquit\r\n' $((1124 + i)) $((1 + i)) >>"$expected"
done

# A compositor killed without clean-up leaves its socket behind.
start_weston wl-gone
kill -KILL "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
[ -S "$runtime/wl-gone" ] || fail "the dead compositor's socket is gone"

# 1. The dead socket and no X: the command-line fallback.
env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wl-gone \
  "$run" "$build" >"$runtime/out" 2>"$runtime/err" </dev/null || fail "scripts/run exited with $?"
cmp -s "$runtime/out" "$expected" || fail "the fallback did not write the 23 blocks"
grep -q '^run: no display' "$runtime/err" || fail "the fallback did not say why: $(cat "$runtime/err")"

# Waits until process $1 has mapped Qt's platform plugin $2 and is still running.
uses_plugin() {
  local deadline=$((SECONDS + 20))
  until grep -q "$2" "/proc/$1/maps" 2>/dev/null; do
    kill -0 "$1" 2>/dev/null || return 1
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# 2. A compositor that answers: the window on Wayland, without any X server.
start_weston wl-live
env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wl-live \
  "$run" "$build" >"$runtime/wayland.log" 2>&1 </dev/null &
pids+=($!)
uses_plugin $! libqwayland || fail "the program is not running on Wayland: $(cat "$runtime/wayland.log")"

# 3. The dead socket beside an X server that answers: the window on X.
start_xvfb 1024 768
env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wl-gone \
  "$run" "$build" >"$runtime/x.log" 2>&1 </dev/null &
pids+=($!)
timeout 20 xdotool search --sync --onlyvisible --name "^$window_caption\$" >/dev/null ||
  fail "the window did not appear on X: $(cat "$runtime/x.log")"
echo "run: Wayland when its compositor answers, X past a dead Wayland socket, else the CLI"
