// What a paste puts into an edit box, the same in every window.
#ifndef CMDGEN_WINDOW_PASTE_H_
#define CMDGEN_WINDOW_PASTE_H_

#include <string_view>

#include "generation/text.h"

namespace cmdgen {

/// The kind of edit box that takes a paste.
enum class PasteTarget {
  kOneLineBox,    // 编辑框_起始数, 编辑框_终止数
  kMultiLineBox,  // 编辑框1, 编辑框2
};

/// The text that pasting `text` (UTF-8) puts into a box. A multi-line box
/// takes it with every form of line break that programs hand over (CR LF, a
/// lone CR or LF, U+2028 LINE SEPARATOR, U+2029 PARAGRAPH SEPARATOR) made one
/// "\r\n", so that what the box shows as a line break is one in its content.
/// A one-line box has no line break to show, so it takes the text up to its
/// first CR or LF, as the Windows edit control does.
/// PastedText("a\rb\nc\r\n", PasteTarget::kMultiLineBox) -> "a\r\nb\r\nc\r\n"
/// PastedText("1124,1\r\n1146", PasteTarget::kOneLineBox) -> "1124,1"
Text PastedText(std::string_view text, PasteTarget target);

}  // namespace cmdgen

#endif  // CMDGEN_WINDOW_PASTE_H_
