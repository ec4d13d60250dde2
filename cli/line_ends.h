// Line breaks in templates written by text editors, and counting them.
#ifndef CMDGEN_CLI_LINE_ENDS_H_
#define CMDGEN_CLI_LINE_ENDS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace cmdgen::cli {

/// The template of a text file as an editor wrote it: the one line break at
/// its very end is dropped (an editor adds it to every file), and each other
/// line break (CR LF, a lone CR or a lone LF) becomes `line_end`. Numbers hold
/// no line breaks, so blocks made from the result have clean line ends too.
/// TemplateFromTextFile("vlan {1}\nquit\n", "\r\n") -> "vlan {1}\r\nquit"
std::string TemplateFromTextFile(std::string_view text, std::string_view line_end);

/// The number of line breaks in `text`, a CR LF, a lone CR and a lone LF each
/// counting as one. A CR at the very end counts as one, as if nothing followed.
/// CountLineBreaks("a\r\nb\rc\n") -> 3
std::uint64_t CountLineBreaks(std::string_view text);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_LINE_ENDS_H_
