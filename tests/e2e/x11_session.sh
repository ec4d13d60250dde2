# Shared by the end-to-end tests and the screenshot script: a private Xvfb
# server on a display number it picks itself, and the real program on it,
# with the window's facts (tests/support/window_facts.sh) for that screen.
# Sourced; sets DISPLAY, program_pid, window_id, and cleans up on exit.

# Without Xvfb there is no session to run in: the caller is skipped.
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped" >&2
  exit 77
fi

source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../support/window_facts.sh"

# Ends a test with its reason.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

x11_session_cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${session_dir:-}" ] && rm -rf "$session_dir"
  return 0
}
trap x11_session_cleanup EXIT

# Starts Xvfb with a screen of the given size; Xvfb writes the number of the
# free display it took to the file descriptor named by -displayfd. No key
# repeats (-r): on a loaded machine xdotool may hold a key down past the
# repeat delay, and the key would be typed again.
start_xvfb() {
  load_window_facts "$1" "$2" || return 1
  session_dir=$(mktemp -d)
  mkfifo "$session_dir/display"
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp -r 3>"$session_dir/display" \
    >"$session_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number
  if ! read -r -t 20 number <"$session_dir/display"; then
    echo "Xvfb did not start:" >&2
    cat "$session_dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  export XDG_RUNTIME_DIR="$session_dir"
}

# Starts the program (the command and its arguments) and waits until its
# window is mapped.
start_program() {
  "$@" </dev/null >"$session_dir/program.log" 2>&1 &
  program_pid=$!
  window_id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$window_caption\$" | head -n 1 || true)
  if [ -z "$window_id" ]; then
    echo "the window did not appear:" >&2
    cat "$session_dir/program.log" >&2
    return 1
  fi
}

# Clicks the middle of a control (a role of control_rect), from its place in
# the client area.
click_control() {
  local left top width height
  read -r left top width height < <(control_rect "$1") || fail "no control $1"
  xdotool mousemove --window "$window_id" $((left + width / 2)) $((top + height / 2)) click 1
}

# Waits until another program reads exactly the bytes of the file $1 from the
# clipboard, for at most $2 seconds (10 when not given); shows what the
# clipboard holds when it never does.
clipboard_holds() {
  local deadline=$((SECONDS + ${2:-10}))
  while ((SECONDS < deadline)); do
    if xclip -o -selection clipboard >"$session_dir/clipboard" 2>/dev/null &&
      cmp -s "$session_dir/clipboard" "$1"; then
      return 0
    fi
    sleep 0.1
  done
  echo "the clipboard holds:" >&2
  od -c "$session_dir/clipboard" | head -n 20 >&2
  return 1
}
