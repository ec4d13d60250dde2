#!/usr/bin/env bash
# Runs the real cmdgen.exe under Wine and uses its run-options panel as a
# user would: opened by F2, the system menu and the background's menu, its
# fields typed and chosen with the keyboard, Generate compared byte for byte
# with cmdgen-cli for the same options while it is shown and for none once
# it is closed; a refused field, rows that follow the start list and keep
# their texts, and a row area that scrolls to the focused field. The panel's
# fields, tab order, names and texts come from window_facts.
# Usage: panel.sh WIN32_BUILD_DIR PREFIX_DIR CMDGEN_CLI WINDOW_FACTS
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "$3")
window_facts=$(realpath "$4")
# Room beside the window on both sides, so that the panel covers nothing of it.
SCREEN_WIDTH=1600
SCREEN_HEIGHT=900
source "$here/wine-session.sh"
source "$here/drive.sh"
command -v jq >/dev/null || fail "jq is missing: run scripts/install-deps (scripts/deps/test.txt)"

template='ip address {1} 255.255.255.252'
start=10.1.0.1
end=12
facts=$("$window_facts" "$template" "$start" "$end")
fact() { jq -r "$@" <<<"$facts"; }
cp936() { printf '%s' "$1" | iconv -f UTF-8 -t CP936; }

# The field (KIND:PLACEHOLDER, as the probe takes it) of an accessible name.
field_named() {
  fact --arg name "$1" \
    '.panel.controls[] | select(.accessible_name == $name) | "\(.field.kind):\(.field.placeholder)"'
}

panel_fact() { probe panel | awk -v key="$1" '$1 == key {$1 = ""; print substr($0, 2)}'; }
panel_is_shown() { [[ $(probe panel) == outer* ]]; }
panel_is_hidden() { [ "$(probe panel)" = hidden ]; }
panel_focus_is() { [ "$(probe panel-focus)" = "$1" ]; }
panel_rows_are() { [ "$(panel_fact rows)" = "$1" ]; }
field_is() { [ "$(probe panel-get "$1")" = "$2" ]; }
status_is() { [ "$(probe panel-get status)" = "$1" ]; }

# Clicks the middle of a field of the panel.
click_field() {
  local x y w h
  read -r x y w h _ < <(probe panel-field "$1")
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
  wait_until panel_focus_is "$1" || fail "a click did not focus $1: $(probe panel-focus)"
}

# Generates, copies and compares the program's clipboard with cmdgen-cli's
# bytes for the boxes and the given options.
generate_and_compare() {
  local what=$1
  shift
  "$cli" -t "$template" -s "$start" "$@" | iconv -f UTF-8 -t CP936 >"$session_dir/expected"
  [ -s "$session_dir/expected" ] || fail "$what: cmdgen-cli wrote nothing"
  click_control clear
  wait_until box_is output "" || fail "$what: Clear left text in the output box"
  click_control generate
  wait_until output_is_not_empty || fail "$what: Generate appended nothing"
  click_control copy
  wait_until windows_clipboard_is "$session_dir/expected" || {
    probe clipboard | diff "$session_dir/expected" - | head -10 >&2
    fail "$what: the output is not cmdgen-cli's bytes"
  }
}

start_session
start_cmdgen
for box in template start end; do
  printf '%s' "${!box}" >"$session_dir/$box"
  probe set "$box" "$session_dir/$box" || fail "cannot set the $box box"
done

# F2 opens the panel beside the window, where the panel's layout puts it,
# with one row per start member and the focus in the first field.
expect_equal "panel before F2" "$(probe panel)" hidden
click_control end
xdotool key F2
wait_until panel_is_shown || fail "F2 did not open the panel"
expect_equal "panel place" "$(panel_fact outer | cut -d' ' -f1-2)" "$(panel_fact beside)"
read -r _ main_x _ main_w _ < <(sed -n 1p <<<"$geometry")
expect_equal "panel to the right of the window" "$(panel_fact outer | cut -d' ' -f1)" \
  "$((main_x + main_w))"
read -r _ _ panel_w panel_h < <(panel_fact client)
expect_equal "panel client size" "$panel_w $panel_h" \
  "$(fact '"\(.panel.client_width) \(.panel.client_height)"')"
expect_equal "rows" "$(panel_fact rows)" "$(fact .panel.rows)"
expect_equal "scroll bar with one row" "$(panel_fact scroll-bar)" no
names=$(probe panel-names) || fail "a field is not called by its own name:"$'\n'"$names"
expect_equal "named fields" "$(wc -l <<<"$names")" \
  "$(fact '[.panel.controls[] | select(.field)] | length')"

# Tab walks the tab order from the first field round to it again.
mapfile -t order < <(fact '.panel.tab_order[]')
wait_until panel_focus_is "$(field_named "${order[0]}")" ||
  fail "the panel opened with the focus in $(probe panel-focus)"
for name in "${order[@]:1}" "${order[0]}"; do
  xdotool key Tab
  wait_until panel_focus_is "$(field_named "$name")" ||
    fail "Tab did not move to $name: $(probe panel-focus)"
done
xdotool key shift+Tab
wait_until panel_focus_is "$(field_named "${order[-1]}")" ||
  fail "Shift+Tab from the first field went to $(probe panel-focus)"

# {1} 步长 4, {1} 格式 IPv4 (chosen with the keys), {1} 重复 2, {1} 循环 3
# and 块数 8; Enter in a field changes nothing.
ip4_item=$(fact '.panel.format_items | map(startswith("IPv4")) | index(true)')
click_field step:1
xdotool key 4 Return Tab Home
for _ in $(seq "$ip4_item"); do xdotool key Down; done
xdotool key Tab 2 Tab 3 Tab 8 Return
wait_until field_is blocks:0 8 || fail "typing gave 块数 '$(probe panel-get blocks:0)'"
expect_equal "{1} 步长" "$(probe panel-get step:1)" 4
expect_equal "{1} 格式" "$(probe panel-get format:1)" "$(cp936 "$(fact ".panel.format_items[$ip4_item]")")"
expect_equal "{1} 重复" "$(probe panel-get every:1)" 2
expect_equal "{1} 循环" "$(probe panel-get cycle:1)" 3
expect_equal "status line" "$(probe panel-get status)" ""
with_options=(--step 4 --format ip4 --every 2 --cycle 3 -n 8)
generate_and_compare "the panel shown" "${with_options[@]}"

# F2 in the main window brings the shown panel forward; F2 in it closes it,
# and Generate is the plain run again.
click_control end
xdotool key F2
wait_until panel_focus_is blocks:0 || fail "F2 did not return to the panel: $(probe panel-focus)"
xdotool key F2
wait_until panel_is_hidden || fail "F2 in the panel did not close it"
cmdgen_has_ended && fail "F2 in the panel closed the program"
generate_and_compare "the panel closed" -e "$end"

# The system menu's item, above 关闭, opens it again with what was typed,
# in effect again; Esc in the panel closes only the panel.
click_control end
xdotool key alt+space
wait_until menu_is open || fail "Alt+Space opened no system menu"
# The menu opens on its first item, 还原; five items down, past 移动, 大小,
# 最小化 and 最大化, stands the panel's.
xdotool key Down Down Down Down Down Return
wait_until panel_is_shown || fail "the system menu's item did not open the panel"
expect_equal "{1} 步长 kept" "$(probe panel-get step:1)" 4
generate_and_compare "the panel reopened" "${with_options[@]}"
click_field cycle:1
xdotool key Escape
wait_until panel_is_hidden || fail "Esc in the panel did not close it"
cmdgen_has_ended && fail "Esc in the panel closed the program"

# A right-click on a button shows no menu; on the background (a label) it
# shows the one-item menu.
read -r left top width height < <(control_rect generate) || fail "no control generate"
xdotool mousemove --sync $((client_x + left + width / 2)) $((client_y + top + height / 2)) click 3
sleep 0.5
menu_is closed || fail "a right-click on a button showed a menu"
read -r label_x label_y < <(fact \
  '[.controls[] | select(.kind == "label")][0] | "\(.left + .width / 2 | floor) \(.top + .height / 2 | floor)"')
xdotool mousemove --sync $((client_x + label_x)) $((client_y + label_y)) click 3
wait_until menu_is open || fail "a right-click on the background showed no menu"
xdotool key Down Return
wait_until panel_is_shown || fail "the background's menu did not open the panel"

# A refused field names itself in the status line as the user leaves it and
# is marked; Generate refuses with the same words and writes nothing.
click_field step:1
xdotool key End BackSpace type abc
xdotool key Tab
step_name=$(cp936 "$(fact '.panel.tab_order[0]')")
wait_until eval '[ -n "$(probe panel-get status)" ]' || fail "leaving {1} 步长 showed no problem"
status=$(probe panel-get status)
[[ $status == "$step_name"*abc* ]] || fail "the status line does not name the field: $status"
[[ $(probe panel-field step:1) == *" marked" ]] || fail "the refused field is not marked"
click_control clear
wait_until box_is output "" || fail "Clear left text in the output box"
click_control generate
wait_until eval 'probe dialog >/dev/null 2>&1' || fail "Generate showed no refusal"
{ read -r caption; read -r message; } < <(probe dialog)
expect_equal "refusal caption" "$caption" "$(cp936 "$(fact .refusal_caption)")"
[[ $message == "$status"* ]] || fail "the refusal does not begin with the problem: $message"
xdotool key Return
wait_until eval '! probe dialog >/dev/null 2>&1' || fail "Enter did not close the refusal"
expect_equal "output after the refusal" "$(probe get output)" ""
# Mended, the mark and the problem go as the user leaves the field.
click_field step:1
xdotool key BackSpace BackSpace BackSpace 4 Tab
wait_until status_is "" || fail "the problem stayed: $(probe panel-get status)"
[[ $(probe panel-field step:1) == *" plain" ]] || fail "the mended field is still marked"

# The rows follow the start box as it is typed, and a row that comes back
# shows what was typed into it.
click_control start
xdotool key End type ,100,200
wait_until panel_rows_are 3 || fail "three start members gave $(panel_fact rows) rows"
click_field step:3
xdotool type 7
xdotool key Tab
click_control start
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
wait_until panel_rows_are 1 || fail "one start member gave $(panel_fact rows) rows"
xdotool key End type ,100,200
wait_until panel_rows_are 3 || fail "three start members again gave $(panel_fact rows) rows"
expect_equal "{3} 步长 after its row came back" "$(probe panel-get step:3)" 7

# Many members: the row area scrolls, and the field that takes the focus is
# scrolled into view.
seq -s, 1 30 | tr -d '\n' >"$session_dir/start"
probe set start "$session_dir/start"
wait_until panel_rows_are 30 || fail "thirty start members gave $(panel_fact rows) rows"
expect_equal "scroll bar with thirty rows" "$(panel_fact scroll-bar)" yes
click_field step:1
xdotool key shift+Tab shift+Tab
wait_until panel_focus_is cycle:30 || fail "Shift+Tab twice went to $(probe panel-focus)"
wait_until eval '[[ $(probe panel-field cycle:30) == *" in-view "* ]]' ||
  fail "{30} 循环 was not scrolled into view: $(probe panel-field cycle:30)"
[[ $(probe panel-field step:1) == *" out-of-view "* ]] || fail "{1} 步长 is still in view"

# Esc in the main window still closes the program, the panel with it.
click_control end
xdotool key Escape
expect_exit_code 0
echo "panel: passed"
