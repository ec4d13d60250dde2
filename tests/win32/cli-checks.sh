#!/usr/bin/env bash
# Runs the Linux tool's checks against cmdgen-cli.exe under Wine: a test
# program of tests/cli, given the tool through CMDGEN_CLI as a wrapper that
# runs the .exe, with the checks that apply on Windows (see the filters in
# tests/win32/CMakeLists.txt).
# Usage: cli-checks.sh WIN32_BIN_DIR PREFIX_DIR TEST_PROGRAM [GTEST_ARGUMENT...]
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-session.sh"
bin=$WIN32_DIR
test_program=$3
shift 3
start_session
# One Wine server for every run of the tool, rather than one each.
wineserver -p
export CMDGEN_CLI_EXE=$bin/cmdgen-cli.exe
# Arguments reach the program through Wine's locale; in UTF-8 every
# character passes, whatever the ANSI code page.
export CMDGEN_WINE_LOCALE=C.UTF-8
mkdir "$session_dir/bin"
ln -s "$here/cli-wine.sh" "$session_dir/bin/cmdgen-cli"
export CMDGEN_CLI=$session_dir/bin/cmdgen-cli
export CMDGEN_CLI_WINDOWS=1
arguments=()
for argument in "$@"; do
  [ "$argument" = @CLI@ ] && argument=$CMDGEN_CLI
  arguments+=("$argument")
done
"$test_program" "${arguments[@]}"
