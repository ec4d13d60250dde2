// One run of cmdgen-cli: from the command line to the exit status.
#ifndef CMDGEN_CLI_RUN_H_
#define CMDGEN_CLI_RUN_H_

#include <span>
#include <string_view>

namespace cmdgen::cli {

/// The exit statuses of cmdgen-cli.
enum ExitStatus : int {
  /// The blocks were written, or counted; also when the reader closed the
  /// pipe early.
  kExitSuccess = 0,
  /// The run makes no block: the start list is empty, or the end number lies
  /// below the first start number. Nothing is written.
  kExitNoBlock = 1,
  /// The command line cannot be used.
  kExitUsage = 2,
  /// The template file or a list cannot be read.
  kExitInput = 3,
  /// The output cannot be opened, written or put in place.
  kExitOutput = 4,
  /// A run stopped by a signal returns this plus the signal's number, after
  /// removing what it made; the program then ends by that signal.
  kExitSignalBase = 128,
};

/// The descriptors of a run: where `-` reads from, where the blocks go when
/// there is no --output, and where messages go.
struct StandardStreams {
  int input = 0;
  int output = 1;
  int error = 2;
};

/// Runs the tool on the arguments that follow the program name and returns
/// its exit status. The output descriptor is closed after the last block, so
/// that an error that shows only then is reported too. Expects SIGPIPE and
/// SIGXFSZ to be ignored, so that a closed pipe shows as EPIPE and a file
/// size limit as EFBIG.
/// RunCommandLine({"-t", "{1}", "-s", "5", "-e", "6"}) -> kExitSuccess, "5\r\n6\r\n" written
int RunCommandLine(std::span<const std::string_view> arguments, StandardStreams streams = {});

/// The text that --help writes.
/// HelpText().starts_with("Usage: cmdgen-cli ") -> true
std::string_view HelpText();

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_RUN_H_
