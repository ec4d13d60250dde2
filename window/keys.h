// The keys that the main window looks at before the focused control gets them.
#ifndef CMDGEN_WINDOW_KEYS_H_
#define CMDGEN_WINDOW_KEYS_H_

#include <cstddef>

#include "window/layout.h"

namespace cmdgen {

/// The keys that the window handles. kCharacter is any key that types a
/// visible character (a letter, digit or punctuation mark, not the space
/// bar, which opens the system menu with Alt); every other key is kOther.
/// kF2 comes last so that the numbers of the others stay as they were.
enum class Key { kTab, kEnter, kEscape, kF1, kCharacter, kOther, kF2 };

/// What becomes of a key-down.
enum class KeyAction {
  kPassToControl,     // the focused control gets the key as usual
  kFocusNext,         // the focus moves to the next control of the tab order
  kFocusPrevious,     // the focus moves to the previous control of the tab order
  kCloseWindow,       // the window is closed, as by its close button
  kSwallow,           // nothing happens, and the key goes no further
  kOpenOptionsPanel,  // the run-options panel opens, or takes the focus when shown
};

/// Decides what a key-down does, given the modifier keys held and the layout
/// of the focused control (nullptr when no control of the window has the
/// focus). Tab moves forward, Shift+Tab backward, and Tab with Ctrl or Alt
/// does nothing, so no tab character is ever typed into a box; Esc closes
/// the window; Enter reaches only a multi-line edit box; F1 does nothing;
/// F2 opens the run-options panel (window/options_panel.h).
/// Alt with a character key does nothing in every control, since no caption
/// carries a mnemonic; with Ctrl as well it is AltGr, which types a
/// character on many keyboards, and passes.
/// DecideKey(Key::kEnter, false, false, false, FindControl(MainWindowLayout(), "按钮1"))
///   -> KeyAction::kSwallow
/// DecideKey(Key::kCharacter, false, false, true, FindControl(MainWindowLayout(), "编辑框1"))
///   -> KeyAction::kSwallow
/// DecideKey(Key::kF2, false, false, false, nullptr) -> KeyAction::kOpenOptionsPanel
KeyAction DecideKey(Key key, bool shift, bool ctrl, bool alt, const ControlLayout* focused);

/// The index of the control that has the focus when the window is built, and
/// that gets it when the window is activated with no control to return to:
/// the first of the tab order; layout.controls.size() when no control takes
/// the focus.
/// FirstInTabOrder(MainWindowLayout()) -> index of 编辑框1
std::size_t FirstInTabOrder(const WindowLayout& layout);

/// The index of the control after (or before, when `backwards`) the control
/// at `current_index` in the tab order, wrapping around at either end. A
/// control outside the tab order moves the focus to the first control (or
/// the last, when `backwards`).
/// NextInTabOrder(MainWindowLayout(), index of 按钮3, false) -> index of 编辑框1
std::size_t NextInTabOrder(const WindowLayout& layout, std::size_t current_index, bool backwards);

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_KEYS_H_
