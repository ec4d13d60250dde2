#!/usr/bin/env bash
# Runs one Windows program under Wine in a session of its own (a private X
# server, the Chinese ANSI code page); its output and exit code pass through.
# The cross build's emulator for its test programs.
# Usage: wine-run.sh PREFIX_DIR PROGRAM [ARGUMENT...]
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
program=$2
shift 2
source "$here/wine-session.sh" "$(dirname "$program")" "$prefix"
start_session
run_wine "$program" "$@"
