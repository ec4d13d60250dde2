#!/usr/bin/env bash
# The bash completion of cmdgen-cli sourced into a bare bash, without the
# bash-completion package that normally loads it: it must complete options,
# values (a list's items after its commas too) and file names, and print
# nothing.
#
# Usage: bash_completion_test.sh COMPLETION_FILE
set -euo pipefail

file=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
: >vlan.txt

words=$(bash --norc --noprofile -c '
  source "$1"
  declare -F _init_completion >/dev/null && { echo "bash-completion is loaded"; exit 1; }
  complete_line() {
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    COMPREPLY=(); _cmdgen_cli; echo "${COMPREPLY[*]}"
  }
  complete_line cmdgen-cli --enc
  complete_line cmdgen-cli --no-p
  complete_line cmdgen-cli --encoding c
  complete_line cmdgen-cli --format d,mac-c
  complete_line cmdgen-cli --format = 02d,MAC-H
  complete_line cmdgen-cli -f vl
  complete_line cmdgen-cli --values 2=vl
  complete_line cmdgen-cli -s ""' _ "$file" 2>"$work/stderr")
expected=$'--encoding\n--no-progress\ncp936\nd,mac-cisco\n02d,MAC-HUAWEI\nvlan.txt\n2=vlan.txt'
if [ "$words" != "$expected" ] || [ -s "$work/stderr" ]; then
  echo "bash completes: $(printf '%q' "$words"), expected $(printf '%q' "$expected")"
  echo "standard error: $(cat "$work/stderr")"
  exit 1
fi
echo "the bash completion works without bash-completion"
