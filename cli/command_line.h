// Reading the command line of cmdgen-cli into the inputs of one run.
#ifndef CMDGEN_CLI_COMMAND_LINE_H_
#define CMDGEN_CLI_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen::cli {

/// What the command line asks the tool to do.
enum class Action {
  kGenerate,
  kShowHelp,
  kShowVersion,
};

/// One --values K=FILE.
struct ValuesFile {
  /// K, from 1 to kMaxListPlaceholder.
  std::size_t placeholder = 1;
  /// A path, or "-" for standard input.
  std::string path;
};

/// The inputs of one run, as given on the command line. After a successful
/// parse for kGenerate exactly one of `template_text` and `template_file` is
/// set, `start_list` is set (possibly empty) unless a list fills placeholder
/// {1}, and exactly one of `end_number` and `run_options.blocks` is set
/// unless a list fills {1}, which allows no end number.
struct CommandLine {
  Action action = Action::kGenerate;
  std::optional<std::string> template_text;
  /// A path, or "-" for standard input.
  std::optional<std::string> template_file;
  std::optional<std::string> start_list;
  std::optional<std::string> end_number;
  Encoding encoding = Encoding::kUtf8;
  /// --step, --format, --every, --cycle and --blocks; the defaults make the
  /// window's run. Their ranges are the run plan's to check.
  RunOptions run_options;
  /// The lists, in the order given; their texts are read only for the run.
  std::vector<ValuesFile> values_files;
  /// The --blocks value and the --step, --format, --every and --cycle items
  /// as given, for messages.
  std::string blocks_text;
  std::vector<std::string> step_items;
  std::vector<std::string> format_items;
  std::vector<std::string> every_items;
  std::vector<std::string> cycle_items;
  /// A path; absent or "-" means standard output.
  std::optional<std::string> output_file;
  /// Written after every block.
  LineEnd line_end = LineEnd::kCrLf;
  /// Set by --lf or --eol: the line end was chosen, so the template's own
  /// line ends are what the user wants.
  bool line_end_given = false;
  /// Set by --eol: a byte order mark at the template's start and its one
  /// final line break are dropped, and each of its line breaks (CR LF, a lone
  /// CR or a lone LF) becomes `line_end`.
  bool normalize_lines = false;
  /// Set by --count: the size of the run is shown instead of its blocks.
  bool count_only = false;
  /// Cleared by --no-progress.
  bool show_progress = true;
};

/// Why a command line cannot be used, with what the parser judged; the
/// words are UsageProblemText's (cli/messages.h).
struct UsageProblem {
  enum class Cause {
    kUnexpectedArgument,  // `text`: an argument that is no option
    kUnknownOption,       // `option` as spelled; `text`: the bundle it came in, if any
    kNeedsValue,          // `option`: the last argument, and it takes a value
    kTakesNoValue,        // `option` as spelled with "=VALUE"
    kUnknownEncoding,     // `text`: the --encoding value
    kUnknownLineEnd,      // `text`: the --eol value
    kBadBlocks,           // `text`: the --blocks value, not a whole number
    kBadStep,             // `text`: the --step item of `placeholder`
    kBadFormat,           // `text`: the --format item of `placeholder`
    kBadCount,            // `option`: --every or --cycle; `text`: the item of `placeholder`
    kEmptyOutput,         // --output names no file
    kTemplateTwice,       // both --template and --template-file
    kNoTemplate,          // neither of them
    kBadValues,           // `text`: the --values value, not K=FILE with K in range
    kNoStart,             // no --start, and no --values 1=FILE either
    kNoStartWithLists,    // no --start; lists fill placeholders, but not {1}
    kEndAndBlocks,        // both --end and --blocks
    kEndWithList,         // `text`: the --end value; `file`: the list of {1}
    kNoEnd,               // neither of them
    kInputTwice,          // standard input ("-") for two lists, or a list and the template
    kListItem,            // `option`: --step or --format; `text`: its item for `placeholder`,
                          // which the list `file` fills
    kLfAndEol,            // both --lf and --eol
  };
  Cause cause;
  std::string option;
  std::string text;
  /// The placeholder of a list item, from 1.
  std::size_t placeholder = 0;
  /// The file of the --values list concerned, "-" for standard input.
  std::string file = {};
};

/// The parsed command line, or why it cannot be used.
struct ParseResult {
  CommandLine command_line;
  /// Nothing when the command line is usable.
  std::optional<UsageProblem> problem;
};

/// Parses the arguments that follow the program name. The argument after an
/// option that takes a value is always that value, whatever it looks like;
/// "--name=value" and "-xvalue" give the value in the same argument. Short
/// options without a value may be bundled, and the last of a bundle may take
/// one ("-ct x", "-cs1"). A later repetition of an option replaces the
/// earlier value. --help and --version end the parse at once.
/// ParseCommandLine({"-t", "{1}", "-s", "-2.5", "-e", "1"}).command_line.start_list -> "-2.5"
ParseResult ParseCommandLine(std::span<const std::string_view> arguments);

/// The encoding that an --encoding value names ("utf-8", "utf8", "cp936",
/// "gbk", in any letter case), or nothing for any other name.
/// EncodingFromName("GBK") -> Encoding::kDoubleByte
std::optional<Encoding> EncodingFromName(std::string_view name);

/// The line end that an --eol value names ("lf" or "crlf", in any letter
/// case), or nothing for any other name.
/// LineEndFromName("CRLF") -> LineEnd::kCrLf
std::optional<LineEnd> LineEndFromName(std::string_view name);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_COMMAND_LINE_H_
