// Line breaks in templates written by text editors.
#ifndef CMDGEN_CLI_LINE_ENDS_H_
#define CMDGEN_CLI_LINE_ENDS_H_

#include <string>
#include <string_view>

namespace cmdgen::cli {

/// The template of a text file as an editor wrote it: the one line break at
/// its very end is dropped (an editor adds it to every file), and each other
/// line break (CR LF, a lone CR or a lone LF) becomes `line_end`. Numbers hold
/// no line breaks, so blocks made from the result have clean line ends too.
/// TemplateFromTextFile("vlan {1}\nquit\n", "\r\n") -> "vlan {1}\r\nquit"
std::string TemplateFromTextFile(std::string_view text, std::string_view line_end);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_LINE_ENDS_H_
