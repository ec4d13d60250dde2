#!/usr/bin/env bash
# cmdgen-cli.exe as a Windows user meets it: a Notepad file (UTF-8 with a byte
# order mark, CR LF) in a folder with a Chinese name, Chinese arguments, a
# file in the Chinese code page, --count and a message naming a Chinese file,
# each giving the same bytes as the Linux tool; messages and blocks on a
# console; and the cmd.exe example of the download's read-me, run by cmd.exe
# as it stands there.
# Usage: cli-windows.sh WIN32_BIN_DIR PREFIX_DIR LINUX_CMDGEN_CLI SOURCE_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-session.sh"
linux_cli=$(realpath "$3")
source_dir=$(realpath "$4")
exe=$WIN32_DIR/cmdgen-cli.exe
start_session
wineserver -p

# Arguments reach Windows programs through Wine's locale, in UTF-8.
windows() { LC_ALL=C.UTF-8 wine "$@"; }

work=$session_dir/work
folder=交换机配置
mkdir -p "$work/windows/$folder" "$work/linux/$folder"
cd "$work"
# Chinese text, a placeholder after it, CR LF, and the final line break that
# Notepad leaves.
printf '\xEF\xBB\xBFinterface 千兆口{2}\r\n description 上联 VLAN {1}\r\n' >template.txt
iconv -f UTF-8 -t CP936 <(tail -c +4 template.txt) >template-gbk.txt
for side in windows linux; do
  cp template.txt "$side/$folder/模板.txt"
  cp template-gbk.txt "$side/$folder/模板-gbk.txt"
done

# Runs both tools with the same arguments in their own folders; their
# standard output, standard error and status must match, and so must the
# folders afterwards.
same_as_linux() {
  local status_windows=0 status_linux=0
  (cd windows && windows "$exe" "$@") >out.windows 2>err.windows || status_windows=$?
  (cd linux && "$linux_cli" "$@") >out.linux 2>err.linux || status_linux=$?
  [ "$status_windows" = "$status_linux" ] ||
    fail "$*: status $status_windows on Windows, $status_linux on Linux: $(cat err.windows)"
  cmp -s out.windows out.linux || fail "$*: standard output differs: $(od -c out.windows | head -5)"
  cmp -s err.windows err.linux || fail "$*: messages differ: '$(cat err.windows)' / '$(cat err.linux)'"
  diff -r windows linux >/dev/null || fail "$*: the files differ: $(diff -r windows linux | head -5)"
}

same_as_linux -f "$folder/模板.txt" --eol crlf -s 1124,1 -e 1146 -o "$folder/配置.txt"
[ "$(head -c 34 "windows/$folder/配置.txt")" = $'interface 千兆口1\r\n description' ] ||
  fail "the Notepad file did not give clean blocks: $(head -c 60 "windows/$folder/配置.txt" | od -c)"
same_as_linux -t $'端口{1}\r\n描述 交换机' -s 1 -e 3
same_as_linux -f "$folder/模板-gbk.txt" --encoding cp936 --eol crlf -s 1,7 -e 4
same_as_linux -f "$folder/模板.txt" --eol lf -s 1,1 -e 1000 -c
same_as_linux -f "$folder/没有.txt" -s 1 -e 2
same_as_linux -t '{1}' -s 5 -e 4 -o "$folder/配置.txt"

# On a console a message is written as characters, so that Chinese shows
# right whatever the console's code page (here not UTF-8); bytes would not.
console=$(cd windows && LC_ALL=C.UTF-8 script -qc "wine '$exe' -f '$folder/没有.txt' -s 1 -e 2" /dev/null)
grep -q "cmdgen-cli: cannot open '$folder/没有.txt': No such file or directory" <<<"$console" ||
  fail "the console showed: $(cat -v <<<"$console")"

# The blocks on a console show as characters too, from a UTF-8 run and from a
# run in the Chinese code page.
on_console() { (cd windows && LC_ALL=C.UTF-8 script -qc "wine '$exe' $*" /dev/null) | tr -d '\r'; }
console=$(on_console "-t '描述 {1}' -s 1 -e 2")
grep -q '^描述 2$' <<<"$console" || fail "the console showed: $(cat -v <<<"$console")"
console=$(on_console "-f '$folder/模板-gbk.txt' --encoding cp936 --eol lf -s 7,1 -e 8")
grep -q '^ description 上联 VLAN 8$' <<<"$console" || fail "the console showed: $(cat -v <<<"$console")"

# The read-me's cmd.exe example, as cmd.exe runs it, against the Linux
# tool's bytes for the same arguments.
readme=$source_dir/share/windows/README.txt.in
example=$(grep -A1 '^cmd.exe 示例' "$readme" | tail -n1 | sed 's/^ *//')
[[ $example == cmdgen-cli.exe\ * ]] || fail "the read-me has no cmd.exe example: '$example'"
mkdir readme
cp "$exe" readme/
cp template.txt readme/模板.txt
(cd readme && windows cmd.exe /c "$example") >readme.out 2>&1 || fail "the cmd.exe example failed: $(cat readme.out)"
output=$(grep -o -- '-o [^ ]*' <<<"$example" | cut -c4-)
read -r -a arguments <<<"${example#cmdgen-cli.exe }"
(cd readme && "$linux_cli" "${arguments[@]/#$output/linux.txt}") || fail "the Linux tool refused the example"
cmp readme/"$output" readme/linux.txt || fail "the cmd.exe example wrote other bytes than the Linux tool"
echo "cli-windows: passed"
