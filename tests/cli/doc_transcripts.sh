#!/usr/bin/env bash
# Runs the examples that the documents show as typed and answered, and checks
# that the tool still answers so: in cmdgen-cli --help (the lines under
# "Examples (bash):"), in cmdgen-cli(1) (inside .EX and .EE), and in
# docs/CLI.md and README.md (inside ```console fences). A line that begins
# with "$ " is a command for bash (a trailing "\" joins the next line); the
# lines after it, up to the next command or the end of the block, are what it
# writes to standard output and standard error together. The commands of one
# document run in order in one shell, in a fresh folder, so that one may make
# a file or set a variable for the next.
#
# Usage: doc_transcripts.sh CMDGEN_CLI SOURCE_DIR
set -euo pipefail

cli=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$(cd "$(dirname "$cli")" && pwd):$PATH"
export LC_ALL=C.UTF-8

# The transcript lines of each document, each block ended by an empty line.
help_blocks() {
  "$cli" --help | awk '
    /^Examples \(bash\):$/ { inside = 1; next }
    inside && /^  / { print substr($0, 3); next }
    inside { inside = 0; print "" }
    END { if (inside) print "" }'
}
man_blocks() {
  # The escapes that the page uses, as the reader sees them.
  perl -CSD -ne '
    if (/^\.EX/) { $inside = 1; next }
    if (/^\.EE/) { $inside = 0; print "\n"; next }
    next unless $inside;
    s/\\\[u([0-9A-Fa-f]{4})\]/chr(hex $1)/ge;
    s/\\\(aq/\x27/g; s/\\\(dq/"/g; s/\\-/-/g; s/\\&//g; s/\\e/\\/g;
    print' "$source_dir/share/man/cmdgen-cli.1.in"
}
markdown_blocks() {
  # A fence may be indented, inside a list item; its lines lose that indent.
  awk '
    match($0, /^ *```console$/) { inside = 1; indent = RLENGTH - 10; next }
    inside && $0 ~ /^ *```$/ { inside = 0; print ""; next }
    inside { print substr($0, indent + 1) }' "$1"
}

# Writes a script that runs each command of the blocks on standard input with
# its output in its own file, and the expected output beside it; prints the
# number of commands.
prepare() {
  local folder=$1 count=0 line command="" expecting=0
  : >"$folder/run.sh"
  finish_command() {
    count=$((count + 1))
    printf '{ %s\n} >%q 2>&1 || true\n' "$command" "$folder/out.$count" >>"$folder/run.sh"
    printf '%s\n' "$command" >"$folder/command.$count"
    : >"$folder/expected.$count"
    command=""
  }
  while IFS= read -r line; do
    if [ -n "$command" ] && [[ $command == *\\ ]]; then
      command=$command$'\n'$line
      [[ $line == *\\ ]] || finish_command
      continue
    fi
    if [[ $line == '$ '* ]]; then
      command=${line#\$ }
      [[ $command == *\\ ]] || finish_command
      expecting=1
    elif [ -z "$line" ]; then
      expecting=0
    elif [ "$expecting" = 1 ]; then
      printf '%s\n' "$line" >>"$folder/expected.$count"
    fi
  done
  echo "$count"
}

failures=0
total=0
check() {
  local name=$1 folder="$work/$1" count i
  mkdir -p "$folder/files"
  count=$(prepare "$folder")
  if [ "$count" = 0 ]; then
    echo "FAIL $name: no example found"
    failures=$((failures + 1))
    return
  fi
  (cd "$folder/files" && bash "$folder/run.sh")
  for i in $(seq 1 "$count"); do
    total=$((total + 1))
    if ! cmp -s "$folder/expected.$i" "$folder/out.$i"; then
      failures=$((failures + 1))
      echo "FAIL $name: $(cat "$folder/command.$i")"
      diff -u --label expected --label written "$folder/expected.$i" "$folder/out.$i" | cat -A || true
    fi
  done
  echo "$name: $count examples"
}

check help < <(help_blocks)
check cmdgen-cli.1 < <(man_blocks)
check CLI.md < <(markdown_blocks "$source_dir/docs/CLI.md")
check README.md < <(markdown_blocks "$source_dir/README.md")

echo "$total examples, $failures failing"
[ "$failures" = 0 ]
