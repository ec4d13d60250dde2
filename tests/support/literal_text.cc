/*
 * Implements the literal procedure's text operations on byte strings. FindText steps through the
 * text one character at a time, using detail::CharacterLength for the given encoding, and tests
 * each character start with EqualAt. ReplaceText clamps its 1-based position and length into the
 * text before splicing. JoinTexts sums the part sizes first so that it allocates only once.
 */
#include "tests/support/literal_text.h"

#include <algorithm>

namespace cmdgen::test_support {
namespace {

// Case folding touches only ASCII A to Z, so the bytes of multi-byte characters must match
// exactly. The caller keeps offset plus sought's size within the text.
bool EqualAt(std::string_view text, std::size_t offset, std::string_view sought, bool ignore_case) {
  if (!ignore_case) return text.compare(offset, sought.size(), sought) == 0;
  for (std::size_t i = 0; i < sought.size(); ++i) {
    auto a = static_cast<unsigned char>(text[offset + i]);
    auto b = static_cast<unsigned char>(sought[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::int32_t FindText(std::string_view text, std::string_view sought,
                      std::optional<std::int32_t> start, bool ignore_case, Encoding encoding) {
  if (sought.empty()) return -1;
  std::size_t at = 0;
  // A start of zero or below is treated like 1. A start of 3 begins at byte index 2.
  if (start && *start > 1) at = static_cast<std::size_t>(*start) - 1;
  while (at < text.size() && text.size() - at >= sought.size()) {
    if (EqualAt(text, at, sought, ignore_case)) return static_cast<std::int32_t>(at + 1);
    // Stepping by whole characters keeps a match from beginning inside a multi-byte character.
    at += detail::CharacterLength(text, at, encoding);
  }
  return -1;
}

Text ReplaceText(std::string_view text, std::int32_t position, std::int32_t length,
                 std::string_view replacement) {
  const auto size = static_cast<std::int64_t>(text.size());
  // ReplaceText("abc", 0, 5, "X") clamps the index to 0 and the count to 3, giving "X". A position
  // past the end leaves a count of 0, so the replacement is appended.
  const std::int64_t index = std::clamp<std::int64_t>(std::int64_t{position} - 1, 0, size);
  const std::int64_t count = std::clamp<std::int64_t>(length, 0, size - index);
  const auto head = static_cast<std::size_t>(index);
  const auto tail = static_cast<std::size_t>(index + count);
  Text result;
  result.reserve(text.size() - (tail - head) + replacement.size());
  result.append(text.substr(0, head));
  result.append(replacement);
  result.append(text.substr(tail));
  return result;
}

Text JoinTexts(std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  Text result;
  result.reserve(total);
  for (std::string_view part : parts) result.append(part);
  return result;
}

}  // namespace cmdgen::test_support
