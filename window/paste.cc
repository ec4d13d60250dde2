#include "window/paste.h"

#include <algorithm>

namespace cmdgen {
namespace {

// U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR in UTF-8; no other
// character's UTF-8 begins with these three bytes.
constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";

}  // namespace

Text PastedText(std::string_view text, PasteTarget target) {
  if (target == PasteTarget::kOneLineBox) return Text(text.substr(0, text.find_first_of("\r\n")));
  Text pasted;
  // Only a lone CR or LF grows (by one byte); most texts need no more.
  pasted.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = text.find_first_of("\r\n\xE2", at);
    if (next == std::string_view::npos) break;
    pasted.append(text, at, next - at);
    const std::string_view rest = text.substr(next);
    if (rest.starts_with("\r\n")) {
      at = next + 2;
    } else if (rest[0] == '\r' || rest[0] == '\n') {
      at = next + 1;
    } else if (rest.starts_with(kLineSeparator) || rest.starts_with(kParagraphSeparator)) {
      at = next + 3;
    } else {
      pasted += rest[0];
      at = next + 1;
      continue;
    }
    pasted += "\r\n";
  }
  pasted.append(text, std::min(at, text.size()));
  return pasted;
}

}  // namespace cmdgen
