#!/usr/bin/env bash
# The real program under an address-space limit of 700,000 KiB on Xvfb: a run
# of 300,000 blocks of 60 placeholders each (about 100 MB of text) is either
# refused ("提示", the output box unchanged) or, when the question comes and
# is answered Yes, completes; the program never dies of a signal and never
# ends in the report of memory that could not be had.
# Usage: memory_limit_test.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11_session.sh"

start_xvfb 1024 768
start_program bash -c 'ulimit -v 700000 && exec "$0"' "$program"

click_control template
xdotool key ctrl+a BackSpace type "$(printf '{1}%.0s' {1..60})"
click_control start
xdotool key ctrl+a type 1
click_control end
xdotool key ctrl+a type 300000
click_control generate

# True once the program has ended; its exit status is then in $status.
ended() {
  kill -0 "$program_pid" 2>/dev/null && return 1
  status=0
  wait "$program_pid" || status=$?
  program_pid=
}

outcome=
for ((i = 0; i < 600; i++)); do
  if ended; then
    cat "$session_dir/program.log" >&2
    fail "the program ended with status $status during the run"
  fi
  box_id=$(xdotool search --onlyvisible --name '^(确认|提示|错误)$' 2>/dev/null | head -n 1 || true)
  if [ -n "$box_id" ]; then
    outcome=$(xdotool getwindowname "$box_id")
    break
  fi
  sleep 0.1
done
[ -n "$outcome" ] || fail "neither a question nor a notice came before a run of about 100 MB"
[ "$outcome" != 错误 ] || fail "the program reported a failure: $(cat "$session_dir/program.log")"

if [ "$outcome" = 提示 ]; then
  xdotool windowfocus --sync "$box_id" key Return
  : >"$session_dir/empty"
  click_control copy
  clipboard_holds "$session_dir/empty" 60 || fail "the output box changed after the refusal"
  result="refused"
else
  # The question: Yes, and the run must complete.
  xdotool windowfocus --sync "$box_id" key alt+y
  result="completed"
fi

# Esc waits in the queue until the run has ended, then ends the program.
xdotool windowfocus --sync "$window_id" key Escape
timeout 120 tail --pid="$program_pid" -f /dev/null || fail "the program did not end after Esc"
ended || fail "the program did not end after Esc"
if [ "$status" != 0 ]; then
  cat "$session_dir/program.log" >&2
  xdotool search --onlyvisible --name '^错误$' >/dev/null 2>&1 && fail "the fatal report came"
  fail "exit status $status"
fi
echo "memory limit: a run of about 100 MB under 700,000 KiB was $result; exit status 0"
