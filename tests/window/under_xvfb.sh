#!/usr/bin/env bash
# Runs a Qt test on a private Xvfb server: a real X display, with windows
# placed where the program puts them and the focus moved as X moves it.
# Usage: under_xvfb.sh WIDTH HEIGHT PROGRAM [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/x11_session.sh"
start_xvfb "$1" "$2"
shift 2
QT_QPA_PLATFORM=xcb "$@"
