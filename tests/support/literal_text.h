// The text operations of the literal procedure, as the window's Generate
// used them: 1-based positions, a search that matches only at a character
// start, and a replacement that brings its position and length inside the
// text.
#ifndef CMDGEN_TESTS_SUPPORT_LITERAL_TEXT_H_
#define CMDGEN_TESTS_SUPPORT_LITERAL_TEXT_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "generation/text.h"

namespace cmdgen::test_support {

/// The 1-based byte position of the first occurrence of `sought` that begins at
/// a character start at or after `start`, or -1. A start of 1 or less, or none,
/// searches from the beginning. An empty `sought` is found nowhere.
/// FindText("a{1}b{1}", "{1}", 3) -> 6
std::int32_t FindText(std::string_view text, std::string_view sought,
                      std::optional<std::int32_t> start = std::nullopt, bool ignore_case = false,
                      Encoding encoding = Encoding::kUtf8);

/// Replaces `length` bytes at the 1-based `position` by `replacement`, with the
/// position and length first brought inside the text.
/// ReplaceText("vlan {1}", 6, 3, "1124") -> "vlan 1124"
Text ReplaceText(std::string_view text, std::int32_t position, std::int32_t length,
                 std::string_view replacement);

/// Concatenates the parts in order into one new text.
/// JoinTexts({"{", "12", "}"}) -> "{12}"
Text JoinTexts(std::initializer_list<std::string_view> parts);

}  // namespace cmdgen::test_support

#endif  // CMDGEN_TESTS_SUPPORT_LITERAL_TEXT_H_
