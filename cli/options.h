// The options of cmdgen-cli, each described once: the parser reads its names,
// --help shows its lines, and the bash, zsh and fish completions are made
// from it when the tool is built.
#ifndef CMDGEN_CLI_OPTIONS_H_
#define CMDGEN_CLI_OPTIONS_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "generation/address.h"
#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen::cli {

/// Each option that the tool knows.
enum class OptionId {
  kTemplate,
  kTemplateFile,
  kStart,
  kEnd,
  kBlocks,
  kStep,
  kFormat,
  kEvery,
  kCycle,
  kValues,
  kEncoding,
  kOutput,
  kLf,
  kEol,
  kCount,
  kNoProgress,
  kHelp,
  kVersion,
};

/// What a shell offers for an option's value.
enum class ValueHint {
  kText,       // anything: nothing is offered
  kFile,       // a file name
  kWord,       // one of the option's words
  kList,       // a comma-separated list of the option's words, one item per placeholder
  kKeyedFile,  // K=FILE: a file name after the placeholder number and "="
};

/// One option of the command line.
struct OptionInfo {
  OptionId id;
  /// '\0' for an option with a long name only.
  char short_name;
  std::string_view long_name;
  /// As --help shows the value, "TEXT"; empty for an option without a value.
  std::string_view value_name;
  /// One line for the completions' menus, in lower case.
  std::string_view summary;
  /// The option's lines in --help as one paragraph, wrapped when shown.
  /// "@WIDTH@" stands for kMaxWidth and "@ADDRESS_FORMS@" for the address
  /// forms with their examples.
  std::string_view help;
  ValueHint hint = ValueHint::kText;
  /// The words that a shell offers for the value (kWord, kList).
  std::span<const std::string_view> words = {};
  /// Options of one group other than 0 exclude each other: once one is
  /// typed, zsh offers none of its group again.
  int group = 0;
  /// Whether the option may be given more than once (--values), so that a
  /// shell offers it again after it is typed.
  bool repeatable = false;

  bool takes_value() const { return !value_name.empty(); }
};

/// An --encoding name and the encoding it names.
struct EncodingName {
  std::string_view name;
  Encoding encoding;
};

/// The names that --encoding takes, in any letter case, the usual one of
/// each encoding first.
/// kEncodingNames[1].name -> "cp936"
inline constexpr std::array kEncodingNames{
    EncodingName{"utf-8", Encoding::kUtf8},
    EncodingName{"cp936", Encoding::kDoubleByte},
    EncodingName{"gbk", Encoding::kDoubleByte},
    EncodingName{"utf8", Encoding::kUtf8},
};

/// An --eol style and the line end it names.
struct LineEndName {
  std::string_view name;
  LineEnd line_end;
};

/// The styles that --eol takes, in any letter case.
/// kLineEndNames[0].name -> "lf"
inline constexpr std::array kLineEndNames{
    LineEndName{"lf", LineEnd::kLf},
    LineEndName{"crlf", LineEnd::kCrLf},
};

namespace option_detail {

// The names of a table of names, for the shells to offer.
template <const auto& kTable>
inline constexpr auto kNamesOf = [] {
  std::array<std::string_view, kTable.size()> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = kTable[i].name;
  return words;
}();

// The format items offered: the number forms with a few widths, then every
// address form.
inline constexpr std::array<std::string_view, 7> kNumberFormatWords{"d",   "x",   "X",  "02d",
                                                                    "03d", "04x", "04X"};
inline constexpr auto kFormatWords = [] {
  std::array<std::string_view, kNumberFormatWords.size() + kAddressForms.size()> words{};
  std::size_t at = 0;
  for (const std::string_view word : kNumberFormatWords) words[at++] = word;
  for (const AddressForm& form : kAddressForms) words[at++] = form.name;
  return words;
}();

}  // namespace option_detail

/// Every option, in the order of --help.
/// kOptions[0].long_name -> "template"
inline constexpr std::array kOptions{
    OptionInfo{OptionId::kTemplate,
               't',
               "template",
               "TEXT",
               "the template",
               "the template",
               ValueHint::kText,
               {},
               1},
    OptionInfo{OptionId::kTemplateFile,
               'f',
               "template-file",
               "FILE",
               "read the template from a file (- for standard input)",
               "read the template from FILE byte for byte (\"-\" reads standard input); a file "
               "saved by a text editor wants --eol crlf or --eol lf",
               ValueHint::kFile,
               {},
               1},
    OptionInfo{OptionId::kStart,
               's',
               "start",
               "LIST",
               "comma-separated start numbers, one per placeholder",
               "comma-separated start numbers, one per placeholder",
               ValueHint::kText,
               {},
               2},
    OptionInfo{OptionId::kEnd,
               'e',
               "end",
               "NUMBER",
               "the end number of placeholder {1}",
               "the end number of placeholder {1}",
               ValueHint::kText,
               {},
               3},
    OptionInfo{OptionId::kBlocks,
               'n',
               "blocks",
               "N",
               "the number of blocks, instead of an end number",
               "write N blocks (0 to 2147483648) instead of running up to an end number",
               ValueHint::kText,
               {},
               3},
    OptionInfo{OptionId::kStep, '\0', "step", "LIST",
               "what each placeholder grows by per block (comma-separated)",
               "what each placeholder grows by from one block to the next (default 1; negative "
               "counts down; fractions allowed; not 0 for {1} with -e)"},
    OptionInfo{OptionId::kFormat, '\0', "format", "LIST",
               "how each placeholder is written (comma-separated)",
               "how each placeholder is written: d as the window writes numbers (the default), "
               "0Nd filled with 0 to N characters after the sign (-7 with 03d is -007), x or X "
               "in hexadecimal (whole numbers only), 0Nx or 0NX both; N from 1 to @WIDTH@; "
               "@ADDRESS_FORMS@; the start, and the end of {1}, may then be addresses",
               ValueHint::kList, option_detail::kFormatWords},
    OptionInfo{OptionId::kEvery, '\0', "every", "LIST",
               "how many blocks in a row each placeholder keeps its value (comma-separated)",
               "how many blocks in a row each placeholder keeps its value (default 1); with -e "
               "the run makes that many blocks per value of {1}"},
    OptionInfo{OptionId::kCycle, '\0', "cycle", "LIST",
               "how many values each placeholder takes before it starts again (comma-separated)",
               "how many values each placeholder takes before it starts again from its start "
               "(default: never; not for {1} with -e); both take whole numbers from 1 to "
               "2147483648"},
    OptionInfo{OptionId::kValues,
               '\0',
               "values",
               "K=FILE",
               "placeholder {K} takes its values from the lines of a file (K=FILE)",
               "placeholder {K} takes its values from the lines of FILE (\"-\" reads standard "
               "input), one line per block; tabs in a line fill {K+1}, {K+2}, ...; give it once "
               "per list (see Lists below)",
               ValueHint::kKeyedFile,
               {},
               0,
               true},
    OptionInfo{OptionId::kEncoding, '\0', "encoding", "NAME",
               "how characters are told apart in the texts",
               "utf-8 (the default) or cp936 (also: gbk); how characters are told apart in the "
               "texts",
               ValueHint::kWord, option_detail::kNamesOf<kEncodingNames>},
    OptionInfo{OptionId::kEol, '\0', "eol", "STYLE",
               "take the template as an editor's text file, with these line ends",
               "take the template as a text file from an editor: drop a byte order mark at its "
               "start and its final line break, and write every line end, inside the blocks and "
               "after each, as STYLE, lf or crlf",
               ValueHint::kWord, option_detail::kNamesOf<kLineEndNames>, 4},
    OptionInfo{OptionId::kLf,
               '\0',
               "lf",
               "",
               "end each block with LF instead of CR LF",
               "end each block with LF instead of CR LF, and keep the template byte for byte",
               ValueHint::kText,
               {},
               4},
    OptionInfo{OptionId::kOutput,
               'o',
               "output",
               "FILE",
               "write the blocks to a file (- for standard output)",
               "write the blocks to FILE instead of standard output (\"-\" is standard output); "
               "FILE is replaced only when every block is written, and stays as it was if the "
               "run fails or is stopped",
               ValueHint::kFile,
               {},
               5},
    OptionInfo{OptionId::kCount,
               'c',
               "count",
               "",
               "write no block; show how many blocks, lines and bytes",
               "write no block; show what the run would write, as the lines \"blocks N\", "
               "\"lines N\", \"bytes N\"",
               ValueHint::kText,
               {},
               6},
    OptionInfo{OptionId::kNoProgress, '\0', "no-progress", "",
               "show no progress line on a terminal",
               "show no progress line on a terminal (shown on standard error during runs longer "
               "than a second)"},
    OptionInfo{OptionId::kHelp, 'h', "help", "", "show the help and exit",
               "show this help and exit"},
    OptionInfo{OptionId::kVersion, '\0', "version", "", "show the version and exit",
               "show the version and exit"},
};

/// The option of this long name, without its dashes; nothing for any other.
/// FindLongOption("no-progress")->id -> OptionId::kNoProgress
const OptionInfo* FindLongOption(std::string_view name);

/// The option of this short name; nothing for any other.
/// FindShortOption('n')->long_name -> "blocks"
const OptionInfo* FindShortOption(char name);

/// The option's long name with its dashes, as messages name it.
/// OptionName(OptionId::kEvery) -> "--every"
std::string OptionName(OptionId id);

/// Whether the option ends the parse and shows a text instead of a run
/// (--help, --version).
/// ShowsInformation(OptionId::kVersion) -> true
constexpr bool ShowsInformation(OptionId id) {
  return id == OptionId::kHelp || id == OptionId::kVersion;
}

/// How --help writes the option: its names and value padded to the help's
/// column, then its paragraph wrapped to lines of at most 78 characters.
/// OptionHelpLines(kOptions[0]) -> "  -t, --template TEXT       the template\n"
std::string OptionHelpLines(const OptionInfo& option);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_OPTIONS_H_
