#!/usr/bin/env bash
# Runs the real cmdgen.exe under Wine and presses Alt combinations as a user
# would: Alt with a printable key types nothing and selects nothing in any
# box, Alt+Space still opens the system menu, and Alt+F4 still closes the
# window.
# Usage: keys.sh WIN32_BUILD_DIR PREFIX_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-session.sh"
source "$here/drive.sh"
start_session
start_cmdgen

template=$'vlan {1}\r\nport Ethernet0/0/{2}\r\nquit'
# In each box, Alt with letters, a digit and a sign, then a plain key: once
# the plain key has arrived, the Alt combinations before it have been handled.
for box in template start end output; do
  before=$(probe get "$box")
  click_control "$box"
  xdotool key ctrl+End alt+g alt+s alt+1 alt+comma alt+shift+a x
  wait_until box_is "$box" "${before}x" ||
    fail "Alt combinations in the $box box left '$(probe get "$box")'"
  xdotool key BackSpace
  wait_until box_is "$box" "$before" || fail "BackSpace did not reach the $box box"
  expect_equal "focus after Alt combinations" "$(probe focus)" "$box"
done
expect_equal "template" "$(probe get template)" "$template"

# On a focused button Alt with a key clicks nothing.
click_control end
xdotool key shift+Tab shift+Tab alt+g alt+space
wait_until menu_is open || fail "Alt+Space opened no system menu"
xdotool key Escape
wait_until menu_is closed || fail "Esc did not close the system menu"
sleep 0.5
expect_equal "output after Alt on Generate" "$(probe get output)" ""
cmdgen_has_ended && fail "Esc in the system menu closed the window"

xdotool key alt+F4
expect_exit_code 0
echo "keys: passed"
