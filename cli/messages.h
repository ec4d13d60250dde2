// The words of cmdgen-cli: why a command line cannot be used, why a run's
// options cannot make it, why it makes no block, and the notes for a person
// at a terminal. Every one names the option or the list it judges and quotes
// the text as given.
#ifndef CMDGEN_CLI_MESSAGES_H_
#define CMDGEN_CLI_MESSAGES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "generation/run_plan.h"

namespace cmdgen::cli {

/// The one line for a command line that cannot be used.
/// UsageProblemText({UsageProblem::Cause::kUnknownEncoding, {}, "latin1"})
///   -> "unknown encoding 'latin1' for --encoding (use utf-8 or cp936)"
std::string UsageProblemText(const UsageProblem& problem);

/// The one line for a problem that the run plan found in the run options,
/// naming the option and quoting the start, step or item as the command line
/// gave it.
/// OptionProblemText({OptionProblem::Cause::kBlocksOutOfRange, 0}, line with -n 2147483649)
///   -> "--blocks takes a whole number from 0 to 2147483648, not '2147483649'"
std::string OptionProblemText(const OptionProblem& problem, const CommandLine& line);

/// Why the run makes no block, with the texts as given and the numbers as
/// read.
/// NoBlockText({NoBlock::Cause::kNoneAsked}, line with -n 0) -> "no block to write: --blocks is 0"
std::string NoBlockText(const NoBlock& reason, const CommandLine& line);

/// The notes on a run whose bytes follow the window's rule where the user
/// most likely meant something else: a full-width comma in the start list,
/// an address given to a placeholder that is not written as one, and a
/// placeholder of the template with neither a start member nor a list in
/// `plan`. One line each; empty when there is nothing to say.
/// RunNotes(line with -t 'ip {1}' -s 10.0.0.1 -e 10.0.0.3, "ip {1}", its plan)
///   -> {"the start '10.0.0.1' of {1} reads as 10: --format ip4 writes addresses",
///       "the end '10.0.0.3' of {1} reads as 10: --format ip4 writes addresses"}
std::vector<std::string> RunNotes(const CommandLine& line, std::string_view template_text,
                                  const RunPlan& plan);

/// The notes on a template file that looks saved by an editor but is taken
/// byte for byte: a byte order mark at its start, LF line ends.
/// EditorFileNotes(line with -f vlan.txt, "vlan {1}\nquit\n")
///   -> {"'vlan.txt' has LF line ends, and each block ends with CR LF; for a file from an
///       editor give --eol crlf or --eol lf"}
std::vector<std::string> EditorFileNotes(const CommandLine& line, std::string_view bytes);

/// Why a template file or a list cannot be read.
struct InputProblem {
  enum class Cause {
    kCannotOpen,  // `error`: the errno value
    kCannotRead,  // `error`: the errno value
    kTooLarge,    // `size`: its bytes, where the file says them before it is read
  };
  Cause cause;
  /// The path as given, "-" for standard input.
  std::string path;
  /// A --values list, else the template file.
  bool list = false;
  int error = 0;
  std::optional<std::uint64_t> size = {};
};

/// The one line for a template file or a list that cannot be read.
/// InputProblemText({InputProblem::Cause::kTooLarge, "big.txt", true})
///   -> "cannot read 'big.txt': a list may hold at most 256 MiB"
std::string InputProblemText(const InputProblem& problem);

/// How a template file is named in messages: quoted, or "standard input"
/// for "-".
/// TemplateName("-") -> "standard input"
std::string TemplateName(const std::string& path);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_MESSAGES_H_
