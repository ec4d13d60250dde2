#!/usr/bin/env bash
# Takes a screenshot of cmdgen.exe for the documentation: the program in a
# Wine virtual desktop, where Wine draws the window's frame and caption bar
# itself, after one click on Generate; at 96 DPI or the resolution given.
# Usage: screenshot.sh WIN32_BUILD_DIR PREFIX_DIR OUTPUT.png [DPI]
here=$(cd "$(dirname "$0")" && pwd)
export CMDGEN_WINDOW_FACTS=${CMDGEN_WINDOW_FACTS:-$here/../../build/bin/window_facts}
output=$(realpath -m "$3")
dpi=${4:-96}
# A virtual desktop with a margin around the window, at every resolution.
SCREEN_WIDTH=$((640 * dpi / 96))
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
geometry_file=$session_dir/geometry.txt
LC_ALL=$WINE_LOCALE wine explorer /desktop=cmdgen,${SCREEN_WIDTH}x${SCREEN_HEIGHT} cmd /c \
  "$(winepath -w "$WIN32_DIR/cmdgen_probe.exe") wait > $(winepath -w "$geometry_file")"
wait_until test -s "$geometry_file" || fail "cmdgen.exe showed no window"
geometry=$(tr -d '\r' <"$geometry_file")
read -r _ outer_x outer_y outer_w outer_h < <(sed -n 1p <<<"$geometry")
read -r _ client_x client_y _ < <(sed -n 2p <<<"$geometry")
client_x=$((desktop_x + client_x))
client_y=$((desktop_y + client_y))
sleep 2
click_control generate
xdotool mousemove $((desktop_x + SCREEN_WIDTH - 1)) $((desktop_y + SCREEN_HEIGHT - 1))
sleep 1
import -window root -crop "${outer_w}x$outer_h+$((desktop_x + outer_x))+$((desktop_y + outer_y))" \
  +repage "$output"
echo "screenshot: $output ($outer_w x $outer_h at $dpi DPI)"
