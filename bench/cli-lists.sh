#!/usr/bin/env bash
# Times cmdgen-cli taking its values from a list (--values) against the
# counted run of the same bytes: the window's initial template, whose two
# placeholders come once from a table of two tab-separated columns (1124 ...,
# 1 ...) and once from the start list "1124,1". Both outputs are compared with
# cmp before any timing is taken. Prints the machine and a table of medians,
# each as a ratio to the counted run from the same rounds.
#
# Usage: bench/cli-lists.sh [--blocks N] [--runs R] [--output pipe|null]
#   --blocks N   blocks to write, and lines of the list (default 5000000)
#   --runs R     timed rounds, each command once per round, after one
#                warm-up round (default 5)
#   --output     where the bytes go: a pipe read and discarded by hyperfine
#                (default), or /dev/null
# CMDGEN_CLI names the binary (default: build/bin/cmdgen-cli of this tree).
# CMDGEN_CLI_BEFORE names an earlier build with --values, timed on the list in
# the same rounds as "list before", so that a change shows before and after.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
blocks=5000000
runs=5
output=pipe

while [ $# -gt 0 ]; do
  case $1 in
    --blocks) blocks=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "cli-lists: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
case $output in pipe | null) ;; *) echo "cli-lists: --output is pipe or null" >&2; exit 2 ;; esac
if ! [[ $blocks =~ ^[1-9][0-9]*$ && $runs =~ ^[1-9][0-9]*$ ]]; then
  echo "cli-lists: --blocks and --runs take positive whole numbers" >&2
  exit 2
fi
cli=${CMDGEN_CLI:-$root/build/bin/cmdgen-cli}
if [ ! -x "$cli" ]; then
  echo "cli-lists: no cmdgen-cli at $cli; run 'make build' or set CMDGEN_CLI" >&2
  exit 1
fi
for tool in hyperfine jq cmp seq paste; do
  command -v "$tool" >/dev/null || { echo "cli-lists: missing $tool; run scripts/install-deps" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first=1124
last=$((first + blocks - 1))
paste <(seq "$first" "$last") <(seq 1 "$blocks") >"$work/table.tsv"

template="\$'vlan {1}\\r\\nport Ethernet0/0/{2}\\r\\nquit'"
names=(counted list)
commands=(
  "$(printf '%q' "$cli") -t $template -s $first,1 -e $last"
  "$(printf '%q' "$cli") -t $template --values 1=$work/table.tsv"
)
if [ -n "${CMDGEN_CLI_BEFORE:-}" ]; then
  names+=("list before")
  commands+=("$(printf '%q' "$CMDGEN_CLI_BEFORE") -t $template --values 1=$work/table.tsv")
fi

echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
  "$(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r), $(hyperfine --version)"
echo "Load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
bash -c "${commands[0]}" >"$work/reference"
bytes=$(stat -c %s "$work/reference")
for i in "${!commands[@]}"; do
  if ! bash -c "${commands[i]}" | cmp -s "$work/reference" -; then
    echo "cli-lists: ${names[i]} does not write the counted run's bytes" >&2
    exit 1
  fi
done
rm -f "$work/reference"
echo "All commands agree on $bytes bytes; the list holds $(stat -c %s "$work/table.tsv") bytes."

for round in $(seq 0 "$runs"); do
  args=(--shell=bash --output="$output" --runs 1 --style none --export-json "$work/round-$round.json")
  for i in "${!commands[@]}"; do args+=(-n "${names[i]}" "${commands[i]}"); done
  if ! hyperfine "${args[@]}" >"$work/hyperfine.log" 2>&1; then
    cat "$work/hyperfine.log" >&2
    exit 1
  fi
done
rm -f "$work/round-0.json"

echo "Load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
where=$([ "$output" = pipe ] && echo "a pipe" || echo /dev/null)
echo
echo "$blocks blocks, $bytes bytes, output to $where; medians of $runs rounds after one warm-up"
jq -r -s '
  def fixed(n; d): ((n * pow(10; d)) | round) / pow(10; d) | tostring;
  def median: sort | if length % 2 == 1 then .[length / 2 | floor]
                     else (.[length / 2 - 1] + .[length / 2]) / 2 end;
  [.[].results[]] | group_by(.command)
  | map({(.[0].command): {wall: (map(.times[0]) | median), min: (map(.times[0]) | min),
                          cpu: (map(.user + .system) | median)}}) | add
  | . as $by | $by["counted"] as $counted
  | "| command | wall s | min s | CPU s | wall / counted | CPU / counted |",
    "|---|---:|---:|---:|---:|---:|",
    (["counted", "list", "list before"][] as $name | select($by[$name]) | $by[$name]
     | "| \($name) | \(fixed(.wall; 3)) | \(fixed(.min; 3)) | \(fixed(.cpu; 3)) | " +
       "\(fixed(.wall / $counted.wall; 2)) | \(fixed(.cpu / $counted.cpu; 2)) |"),
    "",
    "list: \(fixed($by["list"].wall / $counted.wall; 2)) times the wall time of the counted run " +
      "(goal: at most 1.5): " + (if $by["list"].wall / $counted.wall <= 1.5 then "met" else "missed" end)
' "$work"/round-*.json
