#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ from the real program under
# Xvfb and Openbox: the window with its frame as it opens, after one click
# on 生成 (Generate), and with the run-options panel beside it (F2) after a
# run of IPv4 addresses by 4.
# Usage: tests/e2e/take_screenshots.sh [build/bin/cmdgen]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${1:-$root/build/bin/cmdgen}
out=$root/docs/screenshots
export CMDGEN_WINDOW_FACTS=${CMDGEN_WINDOW_FACTS:-$root/build/bin/window_facts}
source "$here/x11_session.sh"

# Wide enough for the panel beside the centred window.
start_xvfb 1600 900
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; x11_session_cleanup' EXIT
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
start_program "$program"
mkdir -p "$out"
# Let the window settle in its frame and the caret show before each picture.
sleep 1
import -frame -window "$window_id" "$out/main-window.png"
click_control generate
sleep 0.5
import -frame -window "$window_id" "$out/after-generate.png"

# The panel: start list 10.1.0.1,1, end 10.1.0.41, {1} 步长 4 and {1} 格式
# IPv4 (typing "I" in the drop-down picks it), then 生成.
click_control 448 376 80 32  # 按钮3, 清除内容
click_control 384 8 80 20    # 编辑框_起始数
xdotool key ctrl+a type 10.1.0.1,1
click_control 384 40 80 20   # 编辑框_终止数
xdotool key ctrl+a type 10.1.0.41
xdotool key F2
panel_id=$(timeout 20 xdotool search --sync --onlyvisible --name '^运行选项$' | head -n 1 || true)
[ -n "$panel_id" ] || fail "F2 did not open the panel"
xdotool windowfocus --sync "$panel_id" type 4
xdotool key Tab type I
click_control 472 16 80 32  # 按钮1, 生成
sleep 0.5
# Both frames, with a few pixels of desktop around them.
frame() {
  local info extents x y w h
  info=$(xwininfo -id "$2")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  # The frame's left, right, top and bottom widths, from the window manager.
  read -r -a extents < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  eval "$1_X=$((x - extents[0])) $1_Y=$((y - extents[2]))"
  eval "$1_WIDTH=$((w + extents[0] + extents[1])) $1_HEIGHT=$((h + extents[2] + extents[3]))"
}
frame main "$window_id"
frame panel "$panel_id"
left=$((main_X < panel_X ? main_X : panel_X))
right=$((main_X + main_WIDTH > panel_X + panel_WIDTH ? main_X + main_WIDTH : panel_X + panel_WIDTH))
top=$((main_Y < panel_Y ? main_Y : panel_Y))
bottom=$((main_Y + main_HEIGHT > panel_Y + panel_HEIGHT ? main_Y + main_HEIGHT : panel_Y + panel_HEIGHT))
margin=6
import -window root \
  -crop "$((right - left + 2 * margin))x$((bottom - top + 2 * margin))+$((left - margin))+$((top - margin))" \
  +repage "$out/run-options-panel.png"

xdotool windowfocus --sync "$window_id" key Escape
wait "$program_pid"
program_pid=
echo "wrote $out/main-window.png, $out/after-generate.png and $out/run-options-panel.png"
