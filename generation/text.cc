/*
 * Splits byte strings at a delimiter and counts line breaks. SplitText steps over whole characters
 * with CharacterLength, so a delimiter only matches where a character begins.
 */
#include "generation/text.h"

#include <algorithm>

namespace cmdgen {
namespace detail {

std::size_t CharacterLength(std::string_view text, std::size_t offset, Encoding encoding) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return 1;
  const std::size_t left = text.size() - offset;
  // In a double-byte code page a high byte always takes the next byte with it, whatever that byte
  // is; only a final high byte stands alone.
  if (encoding == Encoding::kDoubleByte) return left >= 2 ? 2 : 1;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 1;  // a stray continuation byte or a byte that never leads
  }
  // A sequence cut off by the end of the text counts as one byte, so the walk never passes the
  // end.
  if (length > left) return 1;
  // A lead byte whose continuation bytes are missing stands alone, so that a
  // following ASCII "{" or "," is still seen where it begins.
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[offset + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace detail

TextArray SplitText(std::string_view text, std::string_view delimiter, Encoding encoding) {
  TextArray members;
  if (text.empty()) return members;
  if (delimiter.empty()) {
    members.emplace_back(text);
    return members;
  }
  std::size_t member_start = 0;
  std::size_t at = 0;
  // The loop ends once fewer bytes than the delimiter remain, and those bytes join the last
  // member: in "1,,2" the cuts at 1 and 2 give "1" and "", and "2" is added after the loop.
  while (text.size() - at >= delimiter.size()) {
    if (text.compare(at, delimiter.size(), delimiter) == 0) {
      members.emplace_back(text.substr(member_start, at - member_start));
      at += delimiter.size();
      member_start = at;
    } else {
      at += detail::CharacterLength(text, at, encoding);
    }
  }
  if (member_start < text.size()) members.emplace_back(text.substr(member_start));
  return members;
}

std::uint64_t CountLineBreaks(std::string_view text) {
  auto breaks = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
  // LFs are already counted, so each CR adds one only when no LF follows it; a CR LF thus counts
  // once.
  for (std::size_t i = text.find('\r'); i != std::string_view::npos; i = text.find('\r', i + 1)) {
    if (i + 1 == text.size() || text[i + 1] != '\n') ++breaks;
  }
  return breaks;
}

}  // namespace cmdgen
