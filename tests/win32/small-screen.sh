#!/usr/bin/env bash
# Runs the real cmdgen.exe under Wine on a display smaller than its window
# (500 x 400): the window keeps its 566 x 459 outer size at the centred,
# negative position, so that its bottom-right buttons stay on the display.
# Usage: small-screen.sh WIN32_BUILD_DIR PREFIX_DIR
here=$(cd "$(dirname "$0")" && pwd)
SCREEN_WIDTH=500
SCREEN_HEIGHT=400
source "$here/wine-session.sh"
source "$here/drive.sh"
start_session
start_cmdgen

# The centred position truncates toward zero: (500 - 566) / 2 = -33 and
# (400 - 459) / 2 = -29.
read -r _ outer_x outer_y outer_w outer_h < <(sed -n 1p <<<"$geometry")
expect_equal "outer rectangle" "$outer_x $outer_y $outer_w $outer_h" "-33 -29 566 459"
[ "$client_w" -ge 552 ] && [ "$client_h" -ge 408 ] ||
  fail "client area $client_w x $client_h is smaller than 552 x 408"

click_control generate
wait_until output_is_not_empty || fail "Generate appended nothing"
click_control clear
wait_until box_is output "" || fail "清除内容 could not be clicked"

xdotool key Escape
expect_exit_code 0
echo "small-screen: passed"
