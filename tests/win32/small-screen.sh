#!/usr/bin/env bash
# Runs the real cmdgen.exe under Wine on a display smaller than its window
# (500 x 400): the window keeps its outer size at the centred, negative
# position, so that its bottom-right buttons stay on the display.
# Usage: small-screen.sh WIN32_BUILD_DIR PREFIX_DIR
here=$(cd "$(dirname "$0")" && pwd)
SCREEN_WIDTH=500
SCREEN_HEIGHT=400
source "$here/wine-session.sh"
source "$here/drive.sh"
start_session
start_cmdgen

# The centred position, negative here, truncates toward zero.
((window_x < 0 && window_y < 0)) || fail "the window fits a $SCREEN_WIDTH x $SCREEN_HEIGHT display"
read -r _ outer_x outer_y outer_w outer_h < <(sed -n 1p <<<"$geometry")
expect_equal "outer rectangle" "$outer_x $outer_y $outer_w $outer_h" \
  "$window_x $window_y $window_width $window_height"
least_w=$(jq -r .min_client_width <<<"$window_facts_json")
least_h=$(jq -r .min_client_height <<<"$window_facts_json")
[ "$client_w" -ge "$least_w" ] && [ "$client_h" -ge "$least_h" ] ||
  fail "client area $client_w x $client_h is smaller than $least_w x $least_h"

click_control generate
wait_until output_is_not_empty || fail "Generate appended nothing"
click_control clear
wait_until box_is output "" || fail "清除内容 could not be clicked"

xdotool key Escape
expect_exit_code 0
echo "small-screen: passed"
