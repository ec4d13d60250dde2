#!/usr/bin/env bash
# Runs the real cmdgen.exe under Wine with the system set to a resolution
# (LogPixels) in a prefix of its own: the window and every control are the
# layout's 96-DPI pixels scaled to it, rounded as MulDiv rounds, and every
# caption, the usage note and the template's three lines fit their controls.
# Usage: high-dpi.sh WIN32_BUILD_DIR PREFIX_DIR DPI
here=$(cd "$(dirname "$0")" && pwd)
dpi=$3
source "$here/wine-session.sh"
source "$here/drive.sh"

start_session
set_dpi "$dpi"
start_cmdgen

# v * dpi / 96, halves away from zero, for the non-negative values here.
scaled() { echo $(((2 * $1 * dpi + 96) / 192)); }

read -r _ outer_x outer_y outer_w outer_h < <(sed -n 1p <<<"$geometry")
width=$(scaled "$window_width")
height=$(scaled "$window_height")
expect_equal "outer rectangle" "$outer_x $outer_y $outer_w $outer_h" \
  "$(((SCREEN_WIDTH - width) / 2)) $(((SCREEN_HEIGHT - height) / 2)) $width $height"
[ "$client_w" -ge "$(scaled "$(jq -r .min_client_width <<<"$window_facts_json")")" ] &&
  [ "$client_h" -ge "$(scaled "$(jq -r .min_client_height <<<"$window_facts_json")")" ] ||
  fail "client area $client_w x $client_h is smaller than the controls need"

# The layout's list, in its order: kind (a label, a button, the template, the
# output box or a one-line box) and the 96-DPI rectangle.
mapfile -t table < <(jq -r '.controls[] |
  (if .kind != "edit" then .kind elif .edit_box == "template" or .edit_box == "output"
   then .edit_box else "line" end) + " \(.left) \(.top) \(.width) \(.height)"' \
  <<<"$window_facts_json")
layout=$(probe layout)
[ "$(wc -l <<<"$layout")" -eq "${#table[@]}" ] || fail "the probe saw: $layout"
while read -r index left top w h inner_w inner_h text_w text_h; do
  read -r kind l t cw ch <<<"${table[$index]}"
  expect_equal "control $index ($kind)" "$left $top $w $h" \
    "$(scaled "$l") $(scaled "$t") $(scaled "$cw") $(scaled "$ch")"
  case $kind in
    label)
      [ "$text_w" -le "$inner_w" ] && [ "$text_h" -le "$inner_h" ] ||
        fail "control $index: its text needs $text_w x $text_h, it has $inner_w x $inner_h"
      ;;
    button)
      # One line, clear of the button's edges.
      [ "$text_w" -le $((inner_w - 4 * 2)) ] && [ "$text_h" -le "$inner_h" ] ||
        fail "button $index: its caption needs $text_w x $text_h, it has $inner_w x $inner_h"
      ;;
    template)
      [ "$text_h" -le "$inner_h" ] ||
        fail "the template's lines need $text_h pixels, the box shows $inner_h"
      ;;
  esac
done <<<"$layout"

# The window still works: Generate fills the output, Esc ends with 0.
click_control generate
wait_until output_is_not_empty || fail "Generate appended nothing"
xdotool key Escape
expect_exit_code 0
echo "high-dpi $dpi: window $width x $height, every control in its scaled place, every text fits"
