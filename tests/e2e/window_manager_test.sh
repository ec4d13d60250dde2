#!/usr/bin/env bash
# The real program under a window manager (Openbox on Xvfb): the frame that
# the manager draws counts in the window's outer size, the frame stands
# at the centre of the screen, moving the window keeps its size, F2 opens the
# run-options panel as a tool window of the main window, framed beside it,
# and Esc closes only the panel; the manager's close shortcut (Alt+F4) ends
# the program with status 0.
set -euo pipefail
program=$1
if ! command -v openbox >/dev/null; then
  echo "Openbox is not installed: skipped" >&2
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11_session.sh"

start_xvfb 1024 768
openbox --sm-disable >"$session_dir/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; x11_session_cleanup' EXIT
# The manager announces itself on the root window once it runs.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for ((i = 0; i < 200; i++)); do
  wm_running && break
  sleep 0.1
done
wm_running || fail "Openbox did not start: $(cat "$session_dir/openbox.log")"
start_program "$program"

# The client area and the frame, once the manager has framed the window and
# the program has fitted itself into the outer size.
geometry() {
  local info extents
  info=$(xwininfo -id "$window_id")
  extents=$(xprop -id "$window_id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"$extents"
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
for ((i = 0; i < 100; i++)); do
  geometry
  [ -n "$left" ] && [ $((width + left + right)) -eq "$window_width" ] &&
    [ $((height + top + bottom)) -eq "$window_height" ] && break
  sleep 0.1
done
[ -n "$left" ] || fail "the window manager reports no frame: $(xprop -id "$window_id" _NET_FRAME_EXTENTS 2>&1)"
[ $((left + right + top + bottom)) -gt 0 ] || fail "the window manager drew no frame"
[ $((width + left + right)) -eq "$window_width" ] || fail "outer width $((width + left + right))"
[ $((height + top + bottom)) -eq "$window_height" ] || fail "outer height $((height + top + bottom))"
[ $((x - left)) -eq "$window_x" ] || fail "frame x $((x - left))"
[ $((y - top)) -eq "$window_y" ] || fail "frame y $((y - top))"

# Moving it keeps its size and its new place.
inner_width=$width
inner_height=$height
xdotool windowmove --sync "$window_id" 40 30
sleep 0.3
geometry
[ "$width" -eq "$inner_width" ] && [ "$height" -eq "$inner_height" ] || fail "moving resized the window"
[ $((x - left)) -lt "$window_x" ] || fail "the window went back to the centre"

# The panel: a utility window owned by the main window (no taskbar entry of
# its own), its frame against the main window's right edge, the main window
# as it was.
xdotool windowactivate --sync "$window_id" key F2
panel_id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$panel_caption\$" | head -n 1 || true)
[ -n "$panel_id" ] || fail "F2 did not open the run-options panel"
xprop -id "$panel_id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY ||
  fail "the panel is no utility window: $(xprop -id "$panel_id" _NET_WM_WINDOW_TYPE)"
owner=$(xprop -id "$panel_id" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[ $((owner)) -eq "$window_id" ] || fail "the panel belongs to $owner, not the main window"
main_right=$((x - left + width + left + right))
for ((i = 0; i < 100; i++)); do
  panel_extents=$(xprop -id "$panel_id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  panel_x=$(xwininfo -id "$panel_id" | sed -n 's/^ *Absolute upper-left X: *//p')
  [ -n "$panel_extents" ] && [ $((panel_x - ${panel_extents%%,*})) -eq "$main_right" ] && break
  sleep 0.1
done
[ $((panel_x - ${panel_extents%%,*})) -eq "$main_right" ] ||
  fail "the panel's frame stands at x $((panel_x - ${panel_extents%%,*})), not at the main window's right edge $main_right"
geometry
[ "$width" -eq "$inner_width" ] && [ "$height" -eq "$inner_height" ] || fail "the panel resized the window"
xdotool windowactivate --sync "$panel_id" key Escape
timeout 10 bash -c 'while xdotool search --onlyvisible --name "^$1\$" >/dev/null; do sleep 0.1; done' _ "$panel_caption" ||
  fail "Esc did not close the panel"
kill -0 "$program_pid" || fail "Esc in the panel ended the program"
xdotool windowactivate --sync "$window_id" key F2
timeout 20 xdotool search --sync --onlyvisible --name "^$panel_caption\$" >/dev/null || fail "F2 did not open the panel again"

xdotool windowactivate --sync "$window_id" key alt+F4
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "Alt+F4 did not end the program"
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit status $status after Alt+F4"
echo "window manager: outer size $window_width x $window_height with a ${left},${right},${top},${bottom} frame, centred, the panel beside it, closed with 0"
