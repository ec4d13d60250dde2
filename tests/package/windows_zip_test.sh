#!/usr/bin/env bash
# The Windows download: one folder with the stripped program and command-line
# tool, which need no DLL beyond Windows' own, the licence and the read-me, the texts with CR LF and a UTF-8 byte order mark for Notepad;
# the program's version resource in Chinese and English and its manifest.
# Usage: windows_zip_test.sh ZIP VERSION
set -euo pipefail
zip=$(realpath "$1")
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
[ "$listing" = "./$folder/LICENSE.txt ./$folder/README.txt ./$folder/cmdgen-cli.exe ./$folder/cmdgen.exe " ] ||
  fail "the download holds: $listing"

for program in cmdgen.exe cmdgen-cli.exe; do
  exe=$dir/$folder/$program
  headers=$(x86_64-w64-mingw32-objdump -h "$exe")
  grep -q '\.debug_' <<<"$headers" && fail "$program carries debug sections"
  x86_64-w64-mingw32-objdump -t "$exe" | grep -q '^\[ *[0-9]*\]' && fail "$program carries a symbol table"
  x86_64-w64-mingw32-objdump -f "$exe" | grep -q 'pei-x86-64' || fail "$program is not a 64-bit Windows program"
  bash "$(dirname "$0")/../win32/imports.sh" x86_64-w64-mingw32-objdump "$exe" >/dev/null
done
# The command-line tool is a console program; the window is not.
subsystem=$(x86_64-w64-mingw32-objdump -p "$dir/$folder/cmdgen-cli.exe" | grep '^Subsystem')
grep -q '(Windows CUI)' <<<"$subsystem" || fail "cmdgen-cli.exe is not a console program: $subsystem"

exe=$dir/$folder/cmdgen.exe

# The resources as windres reads them back.
resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc)
IFS=. read -r major minor patch <<<"$version"
grep -q "^ FILEVERSION $major, $minor, $patch, 0$" <<<"$resources" ||
  fail "the file version is not $version"
for block in 080404B0 040904B0; do
  sed -n "/BLOCK \"$block\"/,/END/p" <<<"$resources" | grep -q "VALUE \"ProductVersion\", \"$version\"" ||
    fail "the version block $block is missing or does not name $version"
done
grep -q 'VALUE "Translation", 0x804, 1200, 0x409, 1200' <<<"$resources" ||
  fail "the version resource does not list Chinese and English"
manifest=$(sed -n '/RT_MANIFEST/,/^END/p' <<<"$resources")
grep -q 'requestedExecutionLevel level=""asInvoker""' <<<"$manifest" || fail "the manifest does not ask for asInvoker"
grep -q '<dpiAware [^>]*>true</dpiAware>' <<<"$manifest" || fail "the manifest does not declare DPI awareness"
[ "$(grep -c '<supportedOS Id=' <<<"$manifest")" -eq 4 ] ||
  fail "the manifest does not name Windows 7, 8, 8.1 and 10/11"
# The classic controls keep their sunken edges: no visual styles.
! grep -q 'Microsoft.Windows.Common-Controls' <<<"$manifest" || fail "the manifest asks for visual styles"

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
# How to use the command-line tool, with an example for each shell, in both
# languages.
for shell in cmd.exe PowerShell; do
  [ "$(grep -c "^\(In \)\?$shell" "$dir/$folder/README.txt")" -eq 2 ] ||
    fail "README.txt does not show $shell in both languages"
done
[ "$(grep -c '^  \(\.\\\)\?cmdgen-cli\.exe ' "$dir/$folder/README.txt")" -eq 4 ] ||
  fail "README.txt does not give the two examples in both languages"
grep -q '^MIT License' "$dir/$folder/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
echo "windows zip: the stripped cmdgen.exe and cmdgen-cli.exe, LICENSE.txt and the bilingual README.txt"
