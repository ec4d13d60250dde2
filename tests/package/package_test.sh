#!/usr/bin/env bash
# The Debian package as users get it: unpacked with dpkg-deb and checked one
# aspect at a time.
# Usage: package_test.sh contents|window|lint|docs DEB VERSION
set -euo pipefail
check=$1
deb=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root=$(mktemp -d)
cleanup_root() { rm -rf "$root"; }
trap cleanup_root EXIT
dpkg-deb -x "$deb" "$root"
app_id=io.github.cmdgen.Cmdgen

# What the window's initial contents give with one Generate.
expected_blocks() {
  for ((i = 0; i < 23; i++)); do
    printf 'vlan %d\r\nport Ethernet0/0/%d\r\nquit\r\n' $((1124 + i)) $((1 + i))
  done
}

check_contents() {
  local expected=(
    usr/bin/cmdgen
    usr/bin/cmdgen-cli
    usr/share/applications/$app_id.desktop
    usr/share/metainfo/$app_id.metainfo.xml
    usr/share/man/man1/cmdgen.1.gz
    usr/share/man/man1/cmdgen-cli.1.gz
    usr/share/bash-completion/completions/cmdgen-cli
    usr/share/zsh/vendor-completions/_cmdgen-cli
    usr/share/fish/vendor_completions.d/cmdgen-cli.fish
    usr/share/doc/cmdgen/copyright
    usr/share/doc/cmdgen/changelog.gz
    usr/share/icons/hicolor/scalable/apps/$app_id.svg
  )
  local size
  for size in 16 24 32 48 64 72 96 128; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
  done
  diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the package's files differ from the list above (< missing, > unexpected)"

  local program
  for program in "$root"/usr/bin/*; do
    if readelf -S -W "$program" | grep -E -q '\.(symtab|debug_)'; then
      fail "$(basename "$program") is not stripped"
    fi
  done

  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
  local depends names
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
  for package in fonts-wqy-microhei libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -F -x -q "$package" <<<"$names" || fail "Depends lacks $package: $depends"
  done

  local copyright=$root/usr/share/doc/cmdgen/copyright
  head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not in the machine-readable format"
  grep -q '^License: Expat$' "$copyright" || fail "the copyright file names no Expat (MIT) licence"
  grep -q '^ Permission is hereby granted, free of charge' "$copyright" ||
    fail "the copyright file lacks the licence text"

  zcat "$root/usr/share/doc/cmdgen/changelog.gz" | head -n 1 | grep -q "^cmdgen ($version) " ||
    fail "the changelog's first entry is not $version"
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo names no release $version"
  local page
  for page in cmdgen cmdgen-cli; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"cmdgen $version\"" ||
      fail "$page(1) is not the page of version $version"
  done

  # The unpacked programs run as they are, with the system's libraries.
  ! ldd "$root"/usr/bin/* | grep -q 'not found' || fail "a library of the programs is missing"
  "$root/usr/bin/cmdgen-cli" -t $'vlan {1}\r\nport Ethernet0/0/{2}\r\nquit' -s 1124,1 -e 1146 \
    >"$root/blocks" || fail "cmdgen-cli exited with $?"
  cmp "$root/blocks" <(expected_blocks) || fail "cmdgen-cli wrote other bytes than the 23 blocks"
  [ "$("$root/usr/bin/cmdgen-cli" --version)" = "cmdgen-cli $version" ] ||
    fail "cmdgen-cli --version does not say $version"
  echo "contents: every file in place, programs stripped, Depends computed, cmdgen-cli runs"
}

check_window() {
  # x11_session.sh has its own cleanup trap: remove the unpacked tree there.
  cleanup_root_later=$root
  source "$here/../e2e/x11_session.sh"
  trap 'x11_session_cleanup; rm -rf "$cleanup_root_later"' EXIT
  start_xvfb 1024 768
  start_program "$root/usr/bin/cmdgen"
  local info
  info=$(xwininfo -id "$window_id")
  grep -q "Width: $window_width\$" <<<"$info" && grep -q "Height: $window_height\$" <<<"$info" ||
    fail "the window is not $window_width x $window_height: $info"
  xprop -id "$window_id" _NET_WM_ICON | grep -a -q 'Icon (32 x 32)' || fail "the window has no icon"
  xdotool windowfocus --sync "$window_id" key Escape
  local status=0
  timeout 10 tail --pid="$program_pid" -f /dev/null || fail "Esc did not end the program"
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "exit status $status after Esc"
  echo "window: the unpacked cmdgen opens its $window_width x $window_height window with its icon and ends with 0"
}

check_lint() {
  # Any error or warning fails; lintian's informational tags do not.
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" ||
    fail "lintian reports errors or warnings"
  local report
  report=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) ||
    fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate has remarks: $report"
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
  # The tree as a software centre reads it: the metainfo, its desktop entry
  # and its icon together.
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
  echo "lint: lintian, desktop-file-validate and appstreamcli accept the package"
}

check_docs() {
  local cli=$root/usr/bin/cmdgen-cli
  local help man bash_file zsh_file fish_file
  help=$("$cli" --help)
  man=$(zcat "$root/usr/share/man/man1/cmdgen-cli.1.gz" | sed 's/\\-/-/g')
  bash_file=$root/usr/share/bash-completion/completions/cmdgen-cli
  zsh_file=$root/usr/share/zsh/vendor-completions/_cmdgen-cli
  fish_file=$root/usr/share/fish/vendor_completions.d/cmdgen-cli.fish

  # Every option of the help is in the manual page's list and in each
  # completion, as a whole word ("--template" inside "--template-file" does
  # not count).
  local man_items long_options short_options option
  man_items=$(awk '/^\.TP/ { getline; print }' <<<"$man")
  has() { grep -E -q -- "(^|[^a-z-])$2([^a-z-]|\$)" <<<"$1"; }
  long_options=$(grep -E -o '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' <<<"$help" | grep -E -o -- '--[a-z-]+')
  short_options=$(grep -E -o '^ +-[a-zA-Z],' <<<"$help" | grep -E -o -- '-[a-zA-Z]')
  [ -n "$long_options" ] && [ -n "$short_options" ] || fail "no options found in the help"
  local fish_flag
  for option in $long_options $short_options; do
    # fish names a long option with -l, a short one with -s.
    if [[ $option == --* ]]; then fish_flag="-l ${option#--}"; else fish_flag="-s ${option#-}"; fi
    has "$man_items" "$option" || fail "cmdgen-cli(1) lacks $option"
    has "$(<"$bash_file")" "$option" || fail "the bash completion lacks $option"
    has "$(<"$zsh_file")" "$option" || fail "the zsh completion lacks $option"
    has "$(<"$fish_file")" "$fish_flag" || fail "the fish completion lacks $option"
  done

  # The completions at work in their shells.
  local words
  words=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    complete_line() {
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      COMPREPLY=(); _cmdgen_cli; echo "${COMPREPLY[*]}"
    }
    complete_line cmdgen-cli --enc
    complete_line cmdgen-cli --encoding c
    complete_line cmdgen-cli -s ""' _ "$bash_file")
  [ "$words" = $'--encoding\ncp936' ] || fail "bash completes: $words"
  zsh -n "$zsh_file" || fail "the zsh completion does not parse"
  words=$(fish --no-config -c "source $fish_file; complete -C 'cmdgen-cli --enc'; complete -C 'cmdgen-cli --encoding '" |
    cut -f 1 | tr '\n' ' ')
  [ "$words" = "--encoding cp936 gbk utf8 utf-8 " ] || fail "fish completes: $words"
  echo "docs: the manual page and the three completions know every option of the help"
}

"check_$check"
