# Sourced after wine-session.sh: starts cmdgen.exe and drives it through X,
# where the window core's facts (tests/support/window_facts.sh) say its
# controls are.
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../support/window_facts.sh"
load_window_facts "$SCREEN_WIDTH" "$SCREEN_HEIGHT" || fail "no facts of the window"

cmdgen_pid=
geometry=

probe() {
  run_wine "$WIN32_DIR/cmdgen_probe.exe" "$@"
}

expect_equal() {
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

# The shown X windows whose name, as Wine gives it in UTF-8, is the window's
# caption.
caption_window() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$(xprop -id "$id" -notype _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME = \"$window_caption\"" ] &&
      echo "$id"
  done
  return 0
}

start_cmdgen() {
  run_wine "$WIN32_DIR/cmdgen.exe" &
  cmdgen_pid=$!
  geometry=$(probe wait) || fail "cmdgen.exe showed no window"
  read -r _ client_x client_y client_w client_h < <(sed -n 2p <<<"$geometry")
  x_window=$(wait_until_output caption_window) ||
    fail "no X window for cmdgen.exe"
  x_window=$(head -n1 <<<"$x_window")
}

wait_until_output() {
  local i out
  for i in $(seq 200); do
    if out=$("$@" 2>/dev/null) && [ -n "$out" ]; then
      printf '%s\n' "$out"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Clicks the middle of a control; at a resolution other than 96 DPI (the
# caller's dpi) the window has scaled the rectangle.
click_control() {
  local left top width height scale=${dpi:-96}
  read -r left top width height < <(control_rect "$1") || fail "no control $1"
  xdotool mousemove --sync $((client_x + (left + width / 2) * scale / 96)) \
    $((client_y + (top + height / 2) * scale / 96)) click 1
}

focus_is() { [ "$(probe focus)" = "$1" ]; }
box_is() { [ "$(probe get "$1")" = "$2" ]; }
output_is_not_empty() { [ -n "$(probe get output)" ]; }
menu_is() { [ "$(probe menu)" = "$1" ]; }

read_clipboard() {
  xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null
}

clipboard_is() {
  local text
  text=$(read_clipboard; printf x)
  [ "${text%x}" = "$1" ]
}

# Whether the program's clipboard holds these bytes as CF_TEXT.
windows_clipboard_is() {
  cmp -s <(probe clipboard) "$1"
}

# Puts UTF-8 text on the X clipboard and waits until Wine has taken it over
# as the Windows clipboard's CF_TEXT, in code page 936.
put_on_clipboard() {
  printf '%s' "$1" | xclip -i -selection clipboard
  printf '%s' "$1" | iconv -f UTF-8 -t CP936 >"$session_dir/pasted"
  wait_until windows_clipboard_is "$session_dir/pasted" ||
    fail "Wine did not take over the X clipboard"
}

# Clicks Copy and compares the clipboard, byte for byte, with the UTF-8 text
# whose lines end in "\n": as CF_TEXT on the Windows side (code page 936,
# "\r\n") and as UTF8_STRING on the X side. The text must differ from what
# the clipboard held before, so that a Copy that did nothing cannot pass.
copy_and_compare() {
  printf '%s' "$1" | sed 's/$/\r/' | iconv -f UTF-8 -t CP936 >"$session_dir/copied"
  click_control copy
  wait_until windows_clipboard_is "$session_dir/copied" || {
    probe clipboard | od -c | head -10 >&2
    fail "the program's clipboard does not hold the expected CF_TEXT"
  }
  wait_until clipboard_is "$1" || {
    read_clipboard >"$session_dir/clipboard"
    printf '%s' "$1" >"$session_dir/clipboard.expected"
    diff "$session_dir/clipboard.expected" "$session_dir/clipboard" | head -20 >&2
    fail "the X clipboard does not hold the expected text"
  }
}

cmdgen_has_ended() { ! kill -0 "$cmdgen_pid" 2>/dev/null; }

expect_exit_code() {
  local status=0
  wait_until cmdgen_has_ended || fail "cmdgen.exe is still running"
  wait "$cmdgen_pid" || status=$?
  cmdgen_pid=
  expect_equal "exit code of cmdgen.exe" "$status" "$1"
}
