#!/usr/bin/env bash
# The real program under Xvfb: its window's place, size and icons, the focus
# in the template box at start, Tab and typing, Generate and Copy clicked
# with a real input tool, the clipboard read by another program, a runaway
# end number held back by its box, and Esc ending the program with status 0.
# Usage: e2e_test.sh PROGRAM [--icon]; --icon when the program has its icon.
set -euo pipefail
program=$1
with_icon=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11_session.sh"

start_xvfb 1024 768
start_program "$program"

# Bare Xvfb has no window manager, so no frame: the client area is the
# whole outer size, centred on the screen.
info=$(xwininfo -id "$window_id")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
[ "$(field 'Absolute upper-left X')" = "$window_x" ] || fail "x is $(field 'Absolute upper-left X')"
[ "$(field 'Absolute upper-left Y')" = "$window_y" ] || fail "y is $(field 'Absolute upper-left Y')"
[ "$(field Width)" = "$window_width" ] || fail "width is $(field Width)"
[ "$(field Height)" = "$window_height" ] || fail "height is $(field Height)"

if [ "$with_icon" = --icon ]; then
  icons=$(xprop -id "$window_id" _NET_WM_ICON | grep -a -o 'Icon ([0-9]* x [0-9]*)' | sort | tr '\n' ' ')
  [ "$icons" = "Icon (16 x 16) Icon (32 x 32) " ] || fail "the window's icons are: $icons"
fi

# The focus starts in 编辑框1, where Alt+G and Alt+S type nothing (were they
# typed, every block would begin "gs"); one Tab takes it to the output box,
# where the typed text stays in front of the blocks.
[ "${tab_order[0]} ${tab_order[1]}" = "template output" ] ||
  fail "the tab order begins ${tab_order[*]:0:2}, not with the template and the output box"
xdotool windowfocus --sync "$window_id" key alt+g alt+s Tab type typed

expected="$session_dir/expected"
printf typed >"$expected"
for ((i = 0; i < 23; i++)); do
  printf 'vlan %d\r\nport Ethernet0/0/%d\r\nquit\r\n' $((1124 + i)) $((1 + i)) >>"$expected"
done

click_control generate
click_control copy
clipboard_holds "$expected" || fail "the clipboard does not hold the typed text and the 23 blocks"

click_control clear
click_control copy
: >"$session_dir/empty"
clipboard_holds "$session_dir/empty" || fail "the clipboard is not empty after Clear and Copy"

# A slip of the finger: four zeros too many in the end number. Generate first
# asks, or refuses where this machine cannot hold the output; Enter takes
# the default, No, and the output box stays as it was, the program running.
click_control end
xdotool key ctrl+a type 11460000
click_control generate
boxes="^($(jq -r '"\(.question_caption)|\(.refusal_caption)"' <<<"$window_facts_json"))\$"
box_id=$(timeout 20 xdotool search --sync --onlyvisible --name "$boxes" | head -n 1 || true)
[ -n "$box_id" ] || fail "no question or notice came before a run of 11 million blocks"
xdotool windowfocus --sync "$box_id" key Return
timeout 10 bash -c "while xdotool search --onlyvisible --name '$boxes' >/dev/null; do sleep 0.1; done" ||
  fail "Enter did not close the box"
click_control copy
clipboard_holds "$session_dir/empty" || fail "the output box changed after a run that did not go ahead"

xdotool windowfocus --sync "$window_id" key Escape
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "Esc did not end the program"
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -ne 0 ]; then
  cat "$session_dir/program.log" >&2
  fail "exit status $status after Esc"
fi
echo "e2e: window placed and sized, typed text and 23 blocks on the clipboard, a runaway run held back, Esc ended with 0"
