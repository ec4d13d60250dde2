# The main window's facts from the window core, for the shell tests of the
# desktop programs: its outer size, its place on a screen, its caption, the
# places of its controls and its tab order, read from window_facts (the
# program named by $CMDGEN_WINDOW_FACTS) instead of copied. Sourced; needs jq.
#
# load_window_facts SCREEN_WIDTH SCREEN_HEIGHT sets:
#   window_caption, window_width, window_height (outer, frame included),
#   window_x, window_y (the outer top-left corner that centres it),
#   tab_order (the controls' roles, from the control that has the focus first),
#   panel_caption (the run-options panel's caption);
# control_rect ROLE prints "left top width height" in the client area, where
# ROLE is what the tests call a box or a button: template, output, start,
# end, generate, copy, clear, or a label's name.

load_window_facts() {
  if [ -z "${CMDGEN_WINDOW_FACTS:-}" ] || [ ! -x "$CMDGEN_WINDOW_FACTS" ]; then
    echo "CMDGEN_WINDOW_FACTS does not name the window_facts program" >&2
    return 1
  fi
  command -v jq >/dev/null || {
    echo "jq is not installed (scripts/deps/e2e.txt)" >&2
    return 1
  }
  window_facts_json=$("$CMDGEN_WINDOW_FACTS" --screen "$1" "$2") || return 1
  window_caption=$(jq -r .caption <<<"$window_facts_json")
  window_width=$(jq -r .outer_width <<<"$window_facts_json")
  window_height=$(jq -r .outer_height <<<"$window_facts_json")
  window_x=$(jq -r .x <<<"$window_facts_json")
  window_y=$(jq -r .y <<<"$window_facts_json")
  panel_caption=$(jq -r .panel.caption <<<"$window_facts_json")
  mapfile -t tab_order < <(jq -r '.tab_order[] as $name | .controls[] | select(.name == $name) |
    .edit_box // .command // .name' <<<"$window_facts_json")
}

control_rect() {
  local rect
  rect=$(jq -r --arg role "$1" '.controls[] |
    select(.edit_box == $role or .command == $role or .name == $role) |
    "\(.left) \(.top) \(.width) \(.height)"' <<<"$window_facts_json")
  [ -n "$rect" ] || {
    echo "the window has no control $1" >&2
    return 1
  }
  printf '%s\n' "$rect"
}
