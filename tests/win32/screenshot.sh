#!/usr/bin/env bash
# Takes a screenshot of cmdgen.exe for the documentation: the program in a
# Wine virtual desktop, where Wine draws the window's frame and caption bar
# itself, after one click on Generate; at 96 DPI or the resolution given.
# With "panel", the run-options panel is open beside the window, {1} 步长 10
# and {2} 格式 the first zero-filled item, and the picture holds both.
# Usage: screenshot.sh WIN32_BUILD_DIR PREFIX_DIR OUTPUT.png [DPI [panel]]
here=$(cd "$(dirname "$0")" && pwd)
export CMDGEN_WINDOW_FACTS=${CMDGEN_WINDOW_FACTS:-$here/../../build/bin/window_facts}
output=$(realpath -m "$3")
dpi=${4:-96}
with_panel=${5:-}
# A virtual desktop with a margin around the window, at every resolution;
# with the panel, room for it on either side of the centred window.
SCREEN_WIDTH=$(((${with_panel:+800 +} 640) * dpi / 96))
SCREEN_HEIGHT=$((520 * dpi / 96))
source "$here/wine-session.sh"
source "$here/drive.sh"
command -v import >/dev/null || fail "ImageMagick's import is missing"
start_session
set_dpi "$dpi"
LC_ALL=$WINE_LOCALE wine explorer /desktop=cmdgen,${SCREEN_WIDTH}x${SCREEN_HEIGHT} \
  "$WIN32_DIR/cmdgen.exe" &
desktop=$(xdotool search --sync --onlyvisible --name '^cmdgen' | head -n1)
read -r desktop_x desktop_y < <(xwininfo -id "$desktop" |
  awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
# The window's rectangles on the virtual desktop, told by the probe from
# inside that desktop (a program outside it cannot see the window); the
# clicks go to the X screen, on which the desktop has its own place.
# Runs the probe inside the desktop and prints what it wrote.
probe_in_desktop() {
  local file=$session_dir/probe.txt
  rm -f "$file"
  LC_ALL=$WINE_LOCALE wine explorer /desktop=cmdgen,${SCREEN_WIDTH}x${SCREEN_HEIGHT} cmd /c \
    "$(winepath -w "$WIN32_DIR/cmdgen_probe.exe") $* > $(winepath -w "$file")"
  wait_until test -s "$file" || fail "the probe told nothing of $*"
  tr -d '\r' <"$file"
}
geometry=$(probe_in_desktop wait) || fail "cmdgen.exe showed no window"
read -r _ outer_x outer_y outer_w outer_h < <(sed -n 1p <<<"$geometry")
read -r _ client_x client_y _ < <(sed -n 2p <<<"$geometry")
client_x=$((desktop_x + client_x))
client_y=$((desktop_y + client_y))
sleep 2
left=$outer_x
right=$((outer_x + outer_w))
if [ -n "$with_panel" ]; then
  xdotool key F2
  sleep 2
  xdotool type 10
  xdotool key Tab Tab Tab Tab Tab Down Tab
  read -r _ panel_x _ panel_w _ < <(probe_in_desktop panel | sed -n 1p)
  [ -n "$panel_w" ] || fail "F2 showed no panel"
  left=$((panel_x < left ? panel_x : left))
  right=$((panel_x + panel_w > right ? panel_x + panel_w : right))
fi
click_control generate
xdotool mousemove $((desktop_x + SCREEN_WIDTH - 1)) $((desktop_y + SCREEN_HEIGHT - 1))
sleep 1
import -window root -crop "$((right - left))x$outer_h+$((desktop_x + left))+$((desktop_y + outer_y))" \
  +repage "$output"
echo "screenshot: $output ($((right - left)) x $outer_h at $dpi DPI)"
