// Quoting names and values for the one-line messages of cmdgen-cli.
#ifndef CMDGEN_CLI_QUOTE_H_
#define CMDGEN_CLI_QUOTE_H_

#include <string>
#include <string_view>

namespace cmdgen::cli {

/// The text between single quotes, with every control character (C0, DEL and
/// the UTF-8 form of C1), the backslash and the single quote written as an
/// escape, so that a message quoting it stays one line and sends no control
/// code to a terminal. Every other byte stays as it is.
/// Quoted("a\nb\x1b[2J") -> "'a\\nb\\x1B[2J'"
std::string Quoted(std::string_view text);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_QUOTE_H_
