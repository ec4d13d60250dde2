// Quoting names and values for the one-line messages of cmdgen-cli.
#ifndef CMDGEN_CLI_QUOTE_H_
#define CMDGEN_CLI_QUOTE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace cmdgen::cli {

/// Texts longer than this are quoted by their start and their end alone.
inline constexpr std::size_t kMaxQuotedBytes = 80;

/// The text between single quotes, with every control character (C0, DEL and
/// the UTF-8 form of C1), the backslash and the single quote written as an
/// escape, so that a message quoting it stays one line and sends no control
/// code to a terminal. Every other byte stays as it is. A text of more than
/// kMaxQuotedBytes bytes keeps only its first and last 32 bytes, each cut
/// moved to the nearest start of a UTF-8 character inside them, joined by
/// "...", and its size in bytes follows the quote.
/// Quoted("a\nb\x1b[2J") -> "'a\\nb\\x1B[2J'"
std::string Quoted(std::string_view text);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_QUOTE_H_
