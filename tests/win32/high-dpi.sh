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
width=$(scaled 566)
height=$(scaled 459)
expect_equal "outer rectangle" "$outer_x $outer_y $outer_w $outer_h" \
  "$(((SCREEN_WIDTH - width) / 2)) $(((SCREEN_HEIGHT - height) / 2)) $width $height"
[ "$client_w" -ge "$(scaled 552)" ] && [ "$client_h" -ge "$(scaled 408)" ] ||
  fail "client area $client_w x $client_h is smaller than the controls need"

# The layout's list, in its order: kind and the 96-DPI rectangle.
table=(
  "button 448 376 80 32" "button 448 328 80 32" "note 424 80 128 240" "label 320 40 48 24"
  "label 320 8 48 24" "label 8 8 80 56" "line 384 40 80 20" "line 384 8 80 20"
  "button 472 16 80 32" "output 0 64 408 344" "template 96 8 216 56"
)
layout=$(probe layout)
[ "$(wc -l <<<"$layout")" -eq "${#table[@]}" ] || fail "the probe saw: $layout"
while read -r index left top w h inner_w inner_h text_w text_h; do
  read -r kind l t cw ch <<<"${table[$index]}"
  expect_equal "control $index ($kind)" "$left $top $w $h" \
    "$(scaled "$l") $(scaled "$t") $(scaled "$cw") $(scaled "$ch")"
  case $kind in
    label | note)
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
