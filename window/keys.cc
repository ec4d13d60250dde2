/*
 * Decides what a key press does in the window from the key, its modifiers and the focused control,
 * and moves the focus along the order that TabOrder gives. DecideKey keeps no state; the tab
 * functions rebuild the order from the layout on each call.
 */
#include "window/keys.h"

#include <algorithm>
#include <vector>

namespace cmdgen {

KeyAction DecideKey(Key key, bool shift, bool ctrl, bool alt, const ControlLayout* focused) {
  switch (key) {
    case Key::kTab:
      if (ctrl || alt) return KeyAction::kSwallow;
      return shift ? KeyAction::kFocusPrevious : KeyAction::kFocusNext;
    case Key::kEscape:
      return KeyAction::kCloseWindow;
    case Key::kEnter:
      // Enter reaches the control only in a multi-line edit box; anywhere else it is swallowed.
      if (focused != nullptr && focused->kind == ControlKind::kEditBox && focused->multi_line) {
        return KeyAction::kPassToControl;
      }
      return KeyAction::kSwallow;
    case Key::kF1:
      return KeyAction::kSwallow;
    case Key::kF2:
      return KeyAction::kOpenOptionsPanel;
    case Key::kCharacter:
      // Alt with a character is swallowed, but Ctrl+Alt passes through.
      if (alt && !ctrl) return KeyAction::kSwallow;
      break;
    case Key::kOther:
      break;
  }
  return KeyAction::kPassToControl;
}

std::size_t FirstInTabOrder(const WindowLayout& layout) {
  const std::vector<std::size_t> order = TabOrder(layout);
  // An empty order gives controls.size(), an index past every control.
  return order.empty() ? layout.controls.size() : order.front();
}

std::size_t NextInTabOrder(const WindowLayout& layout, std::size_t current_index, bool backwards) {
  const std::vector<std::size_t> order = TabOrder(layout);
  if (order.empty()) return current_index;
  const auto here = std::find(order.begin(), order.end(), current_index);
  // A control outside the order, such as a label, steps to the first one, or to the last going
  // backwards.
  if (here == order.end()) return backwards ? order.back() : order.front();
  const auto position = static_cast<std::size_t>(here - order.begin());
  // Adding size - 1 instead of subtracting 1 keeps the unsigned index from wrapping below zero:
  // position 0 of 4 gives order[3].
  if (backwards) return order[(position + order.size() - 1) % order.size()];
  return order[(position + 1) % order.size()];
}

}  // namespace cmdgen
