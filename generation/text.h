// Text operations: splitting byte strings at a delimiter, walking their
// characters and counting their line breaks.
#ifndef CMDGEN_GENERATION_TEXT_H_
#define CMDGEN_GENERATION_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cmdgen {

/// A byte string. An absent text and the empty text are the same value.
using Text = std::string;

/// A counted list of texts, as made by SplitText.
using TextArray = std::vector<Text>;

/// How a text is walked one character at a time. A search only matches where a
/// character begins, so a byte inside a character never starts a match.
enum class Encoding {
  /// UTF-8: a lead byte with its continuation bytes is one character; a byte
  /// that begins no valid sequence is a character by itself.
  kUtf8,
  /// A double-byte code page such as 936: every byte of 0x80 or above begins a
  /// two-byte character with the byte after it, unless it is the last byte.
  kDoubleByte,
};

/// Cuts `text` at every `delimiter` that begins at a character start. A
/// delimiter at the very end adds no empty member; an empty text has none.
/// SplitText("1,,2", ",") -> {"1", "", "2"}
TextArray SplitText(std::string_view text, std::string_view delimiter = ",",
                    Encoding encoding = Encoding::kUtf8);

/// The number of line breaks in `text`, a CR LF, a lone CR and a lone LF each
/// counting as one. A CR at the very end counts as one, as if nothing followed.
/// CountLineBreaks("a\r\nb\rc\n") -> 3
std::uint64_t CountLineBreaks(std::string_view text);

namespace detail {

/// The byte length of the character that begins at `offset` (at least 1, and
/// never past the end of `text`).
/// CharacterLength("\xE4\xB8\xAD{", 0, kUtf8) -> 3
std::size_t CharacterLength(std::string_view text, std::size_t offset, Encoding encoding);

}  // namespace detail

}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_TEXT_H_
