// The one scanner of placeholders: "{", a number k from 1 to the member count
// in decimal digits without leading zeros, "}", beginning at a character
// start.
#ifndef CMDGEN_GENERATION_PLACEHOLDER_SCAN_H_
#define CMDGEN_GENERATION_PLACEHOLDER_SCAN_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "generation/text.h"

namespace cmdgen::detail {

// A placeholder "{k}" at [begin, end) of a text.
struct Placeholder {
  std::size_t begin;
  std::size_t end;
  std::size_t number;  // k, from 1
};

// The first "{" at or after `at` (a character start) that begins a character,
// or npos. In UTF-8 no "{" lies inside a character, so a byte search finds
// it; in a double-byte code page the walk decides.
std::size_t FindBrace(std::string_view text, std::size_t at, Encoding encoding);

// The placeholder whose "{" is at `brace`, if the text there reads "{k}" with
// 1 <= k <= member_count.
std::optional<Placeholder> ReadPlaceholder(std::string_view text, std::size_t brace,
                                           std::size_t member_count);

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_PLACEHOLDER_SCAN_H_
