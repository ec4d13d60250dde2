#!/usr/bin/env bash
# The Windows download: one folder with the stripped program, the licence and
# the read-me, the texts with CR LF and a UTF-8 byte order mark for Notepad.
# Usage: windows_zip_test.sh ZIP VERSION
set -euo pipefail
zip=$1
version=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
(cd "$dir" && cmake -E tar xf "$zip")
folder=cmdgen-$version-windows-x64
listing=$(cd "$dir" && find . -type f | sort | tr '\n' ' ')
[ "$listing" = "./$folder/LICENSE.txt ./$folder/README.txt ./$folder/cmdgen.exe " ] ||
  fail "the download holds: $listing"

exe=$dir/$folder/cmdgen.exe
headers=$(x86_64-w64-mingw32-objdump -h "$exe")
grep -q '\.debug_' <<<"$headers" && fail "cmdgen.exe carries debug sections"
x86_64-w64-mingw32-objdump -t "$exe" | grep -q '^\[ *[0-9]*\]' && fail "cmdgen.exe carries a symbol table"
x86_64-w64-mingw32-objdump -f "$exe" | grep -q 'pei-x86-64' || fail "cmdgen.exe is not a 64-bit Windows program"

for text in LICENSE.txt README.txt; do
  file=$dir/$folder/$text
  # Every line ends with CR LF: no LF without its CR.
  [ "$(tr -d '\r' <"$file" | wc -l)" = "$(grep -c $'\r$' "$file")" ] || fail "$text has lines without CR LF"
done
[ "$(head -c 3 "$dir/$folder/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "README.txt has no UTF-8 byte order mark"
grep -q "^cmdgen $version (Windows x64)" <(tail -c +4 "$dir/$folder/README.txt") ||
  fail "README.txt does not name version $version"
grep -q '双击 cmdgen.exe' "$dir/$folder/README.txt" || fail "README.txt has no Chinese part"
grep -q '^MIT License' "$dir/$folder/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
echo "windows zip: the stripped cmdgen.exe, LICENSE.txt and the bilingual README.txt"
