// Line breaks in templates written by text editors.
#ifndef CMDGEN_CLI_LINE_ENDS_H_
#define CMDGEN_CLI_LINE_ENDS_H_

#include <string>
#include <string_view>

namespace cmdgen::cli {

/// The template of a text file as an editor wrote it: a UTF-8 byte order mark
/// at its start is dropped (every block would repeat it), so is the one line
/// break at its very end (an editor adds it to every file), and each other
/// line break (CR LF, a lone CR or a lone LF) becomes `line_end`. Numbers hold
/// no line breaks, so blocks made from the result have clean line ends too.
/// TemplateFromTextFile("vlan {1}\nquit\n", "\r\n") -> "vlan {1}\r\nquit"
/// TemplateFromTextFile("\xEF\xBB\xBFquit\n", "\n") -> "quit"
std::string TemplateFromTextFile(std::string_view text, std::string_view line_end);

/// Whether the text holds an LF that no CR comes before, as the lines of a
/// file saved on Linux end.
/// HasLoneLf("vlan {1}\r\nquit\n") -> true
bool HasLoneLf(std::string_view text);

/// The bytes of the UTF-8 byte order mark.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_LINE_ENDS_H_
