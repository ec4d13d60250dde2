#!/usr/bin/env bash
# The zsh and fish completions of cmdgen-cli, as the build wrote them, at work
# in their shells: an option's name, a value from its words, a list's item
# after the items already typed, and in zsh a file after "K=" of a --values
# given again.
#
# Usage: shell_completions_test.sh COMPLETIONS_FOLDER
set -euo pipefail
folder=$(cd "$1" && pwd)
for shell in zsh fish; do
  if ! command -v "$shell" >/dev/null; then
    echo "$shell is not installed: skipped (scripts/deps/package.txt)" >&2
    exit 77
  fi
done
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

words=$(fish --no-config -c "source $folder/cmdgen-cli.fish
  complete -C 'cmdgen-cli --enc'; complete -C 'cmdgen-cli --encoding '
  complete -C 'cmdgen-cli --format d,mac-c'; complete -C 'cmdgen-cli --format=02d,ip'" |
  cut -f 1 | tr '\n' ' ')
# fish matches without regard to letter case, so MAC-CISCO comes too.
[ "$words" = "--encoding cp936 gbk utf8 utf-8 d,MAC-CISCO d,mac-cisco --format=02d,ip4 " ] ||
  fail "fish completes: $words"

# A file for --values to complete after "K=".
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/vlan.txt"

# zsh completes only in an interactive shell on a terminal: one in a
# pseudo-terminal types each line, a Tab and Enter, and the tool, there a
# function, shows the arguments as completed between marks that nothing else
# that the shell echoes holds. Each read waits for its marks, however long
# that takes; the test's own time limit ends a shell that never shows them.
zsh -n "$folder/_cmdgen-cli" || fail "the zsh completion does not parse"
words=$(cd "$work" && zsh -f -s "$folder" <<'ZSH'
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; bindkey '^I' complete-word"
zpty -w shell 'cmdgen-cli() { print -r -- "[[""[$*]""]]" }'
complete_line() {
  local line
  zpty -w -n shell "$1"$'\t\n'
  zpty -r shell line '*\[\[\[*\]\]\]*' || exit 1
  print -r -- ${${line##*\[\[\[}%%\]\]\]*}
}
complete_line "cmdgen-cli --enco"
complete_line "cmdgen-cli --encoding=c"
complete_line "cmdgen-cli --format d,mac-ci"
complete_line "cmdgen-cli --format 02d,x,i"
complete_line "cmdgen-cli --values 1=vlan.txt --values 2=vl"
zpty -d shell
ZSH
)
expected=$'--encoding\n--encoding=cp936\n--format d,mac-cisco\n--format 02d,x,ip4'
expected+=$'\n--values 1=vlan.txt --values 2=vlan.txt'
[ "$words" = "$expected" ] || fail "zsh completes: $(printf '%q' "$words")"
echo "the zsh and fish completions complete names, values and list items"
