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

/// The parsed command line, or the one-line reason why it cannot be used.
struct ParseResult {
  CommandLine command_line;
  /// Empty when the command line is usable.
  std::string error;
};

/// Parses the arguments that follow the program name. The argument after an
/// option that takes a value is always that value, whatever it looks like;
/// "--name=value" and "-xvalue" give the value in the same argument. Short
/// options without a value may be bundled, and the last of a bundle may take
/// one ("-ct x", "-cs1"). A later repetition of an option replaces the
/// earlier value. --help and --version end the parse at once.
/// ParseCommandLine({"-t", "{1}", "-s", "-2.5", "-e", "1"}).command_line.start_list -> "-2.5"
ParseResult ParseCommandLine(std::span<const std::string_view> arguments);

/// The words for a problem that the run plan found in the run options,
/// naming the option as the command line gave it.
/// OptionProblemText({OptionProblem::Cause::kBlocksOutOfRange, 0}, line with -n 2147483649)
///   -> "--blocks takes a whole number from 0 to 2147483648, not '2147483649'"
std::string OptionProblemText(const OptionProblem& problem, const CommandLine& line);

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
