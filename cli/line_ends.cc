/*
 * Turns a text file from an editor into a template. It drops a leading byte order mark and one
 * final line break, then rewrites every remaining CR LF, lone CR or lone LF as the chosen line
 * end.
 */
#include "cli/line_ends.h"

namespace cmdgen::cli {

std::string TemplateFromTextFile(std::string_view text, std::string_view line_end) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n') || text.ends_with('\r')) {
    text.remove_suffix(1);
  }
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // A CR followed by an LF is one break, so the LF is skipped: "a\r\nb" gives one line_end,
      // not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      result += line_end;
    } else if (c == '\n') {
      result += line_end;
    } else {
      result += c;
    }
  }
  return result;
}

bool HasLoneLf(std::string_view text) {
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    // An LF at index 0 has no byte before it, so it counts as lone.
    if (i == 0 || text[i - 1] != '\r') return true;
  }
  return false;
}

}  // namespace cmdgen::cli
