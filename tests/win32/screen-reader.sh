#!/usr/bin/env bash
# Asks the running cmdgen.exe, from another process as a screen reader does,
# for the name of each edit box: each must be its own, as the layout names
# it, not the label that comes before it in the creation order.
# Usage: screen-reader.sh WIN32_BUILD_DIR PREFIX_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-session.sh"
source "$here/drive.sh"
start_session
start_cmdgen

names=$(probe names) || fail "a box is not called by its own name:"$'\n'"$names"
[ "$(wc -l <<<"$names")" -eq 4 ] || fail "expected four named boxes, got:"$'\n'"$names"
printf '%s\n' "$names"

xdotool key Escape
expect_exit_code 0
echo "screen-reader: passed"
