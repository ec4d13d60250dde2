#include "cli/run.h"

#include <sys/stat.h>  // fstat
#include <unistd.h>    // read, close

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/grow_pipe.h"
#include "cli/interrupt.h"
#include "cli/line_ends.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/platform.h"
#include "cli/progress.h"
#include "cli/quote.h"
#include "cli/write_fully.h"
#include "generation/number.h"
#include "generation/run_plan.h"
#include "generation/text.h"

#ifndef CMDGEN_VERSION
#error "CMDGEN_VERSION must be defined by the build"
#endif

namespace cmdgen::cli {
namespace {

// What comes before the options in --help.
constexpr std::string_view kHelpStart =
    R"help(Usage: cmdgen-cli (-t TEXT | -f FILE) -s LIST (-e NUMBER | -n N) [OPTION]...
  or:  cmdgen-cli (-t TEXT | -f FILE) --values 1=FILE [-n N] [OPTION]...
Write one copy of the template per block, each placeholder {k} replaced by
start number k plus the block's offset (0, 1, 2, ...) times its step (1, or
as --step says), or by the block's line of a list (--values). The blocks run
from the first start number up to the end number, or over the lines of the
list of {1}, or there are N of them (-n).
Every block is followed by CR LF, as in the desktop program's output box.

Options:
)help";

// What follows the options in --help.
constexpr std::string_view kHelpEnd = R"help(
The argument after an option that takes a value is always its value, even
when it is empty or begins with "-"; --opt=VALUE and -xVALUE work too, and
short options bundle (-ct TEXT is -c -t TEXT). --step, --format, --every and
--cycle take one item per placeholder, in the order of the start list; an
empty or missing item is the default.

Numbers are read, bounded and written as the desktop program does it:
- a start or end text reads as the number it begins with, 0 if none: 12abc
  is 12; every start number keeps its fraction, the first one too:
  -s 1.9 -e 3.5 writes 1.9, 2.9, 3.9
- the number of blocks comes from the first start number and the end
  number, each cut toward zero and kept in 32 bits: -e 2147483648 reads as
  -2147483648, -e 4294967296 as 0, and -s 1 -e 1e10 makes 1410065408
  blocks
- numbers are written with at most 13 significant digits, and from 1e+013
  up and below 0.0001 in exponent form: -s 9999999999999 -e 10000000000001
  writes 9999999999999, 1e+013, 1e+013; a number too large for a double is
  written 1.#INF (-s 1e400 -e 2)
- a number put into the template can complete a later placeholder: {{1}}
  with -s 1,5 -e 2 writes {1}, then 6

Lists (--values K=FILE):
- the file is cut at LF, CR LF and lone CR; a byte order mark at its start
  and one final line break are dropped; an empty line is an empty value; the
  bytes stay as they are, in the run's --encoding; at most 256 MiB
- block j takes line floor(j / every) of the list, modulo its --cycle; with
  --values 1=FILE the lines times the --every of {1} make the blocks (-n N
  for another number; no -e, and no -s where every placeholder has a list)
- every line holds as many tab-separated values as the first; the start
  members of listed placeholders stay empty (-s 1,,5), and their --step and
  --format items too; a list shorter than the run needs is an error
- a value is put in as a number is, so it can complete a later placeholder;
  one that holds its own placeholder stays as it is
cmdgen-cli(1) gives every rule exactly, those of --step and --format too.

Exit status:
  0      success, also when the reader of the output closed the pipe early
  1      the run makes no block: the start list is empty, the end number lies
         before the first start number, or -n 0; nothing is written
  2      usage error
  3      the template file or a list cannot be read
  4      the output cannot be opened or written
  128+N  stopped by signal N (130 for Ctrl-C); the output file is as it was

Examples (bash):
  $ cmdgen-cli -t $'vlan {1}\r\nport {2}\r\nquit' -s 1124,1 -e 1146 -c
  blocks 23
  lines 69
  bytes 589
  $ cmdgen-cli -t 'v{1}' -s 1.9 -e 3.5 --lf
  v1.9
  v2.9
  v3.9
  $ cmdgen-cli -t 'vlan {1}' -s 100 --step 10 -e 130 --lf
  vlan 100
  vlan 110
  vlan 120
  vlan 130
  $ cmdgen-cli -t 'Gi1/0/{1} vlan {2}' -s 1,100 --format 02d -n 3 --lf
  Gi1/0/01 vlan 100
  Gi1/0/02 vlan 101
  Gi1/0/03 vlan 102
  $ cmdgen-cli -t '2001:db8::{1}' -s 9 -e 11 --format x --lf
  2001:db8::9
  2001:db8::a
  2001:db8::b
  $ cmdgen-cli -t 'ip address {1}' -s 10.0.0.254 -e 10.0.1.0 --format ip4 --lf
  ip address 10.0.0.254
  ip address 10.0.0.255
  ip address 10.0.1.0
  $ cmdgen-cli -t 'ap {1}' -s 00:1a:2b:3c:4d:fe -n 3 --format MAC-DASH --lf
  ap 00-1A-2B-3C-4D-FE
  ap 00-1A-2B-3C-4D-FF
  ap 00-1A-2B-3C-4E-00
  $ cmdgen-cli -t 'Gi{1}/0/{2}' -s 1,1 -e 2 --every 3 --cycle ,3 --lf
  Gi1/0/1
  Gi1/0/2
  Gi1/0/3
  Gi2/0/1
  Gi2/0/2
  Gi2/0/3
  $ printf 'to-core-sw1\nto-core-sw2\nAP-3F-east\n' >descriptions.txt
  $ cmdgen-cli -t $'interface Gi1/0/{1}\n description {2}' -s 1 \
      --values 2=descriptions.txt -n 3 --lf
  interface Gi1/0/1
   description to-core-sw1
  interface Gi1/0/2
   description to-core-sw2
  interface Gi1/0/3
   description AP-3F-east
  $ printf 'core-bj\t10.255.0.1\tBJ01\ncore-sh\t10.255.0.2\tSH02\n' >hosts.tsv
  $ cmdgen-cli -t $'sysname {1}\nip address {2} 32\nlocation {3}' \
      --values 1=hosts.tsv --lf
  sysname core-bj
  ip address 10.255.0.1 32
  location BJ01
  sysname core-sh
  ip address 10.255.0.2 32
  location SH02
)help";

constexpr std::string_view kVersion = "cmdgen-cli " CMDGEN_VERSION "\n";

// A template beyond this size could make blocks whose byte positions no longer
// fit the engine's 32-bit positions: each 3-byte placeholder may grow into a
// number of up to 20 bytes.
constexpr std::size_t kMaxTemplateBytes = std::size_t{256} << 20;

// The pieces that the engine fills and the tool writes: large enough that
// the system calls cost little, small enough to stay in the cache.
constexpr std::size_t kPieceSize = std::size_t{128} * 1024;

void Report(int fd, std::string_view message) {
  std::string line = "cmdgen-cli: ";
  line += message;
  line += '\n';
  // Nothing is left to do when even the message cannot be written.
  static_cast<void>(WriteMessage(fd, line));
}

// Notes are for a person at a terminal; scripts see nothing new.
void ReportNotes(int fd, const std::vector<std::string>& notes) {
  if (notes.empty() || !IsTerminal(fd)) return;
  for (const std::string& note : notes) Report(fd, "note: " + note);
}

void ReportUsage(int fd, std::string_view message) {
  Report(fd, std::string(message) + " (see 'cmdgen-cli --help')");
}

// Writes a help or version text; EPIPE counts as success, as for the blocks.
int WriteInfo(int fd, std::string_view text, int error_fd) {
  const int error = WriteFully(fd, text);
  if (error != 0 && error != EPIPE) {
    Report(error_fd, "cannot write to standard output: " + std::string(std::strerror(error)));
    return kExitOutput;
  }
  return kExitSuccess;
}

// Reads the whole file into `bytes`; returns 0, the errno value of the
// failure, or EFBIG for a template too large.
int ReadAll(int fd, std::string& bytes) {
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return 0;
    if (bytes.size() + static_cast<std::size_t>(count) > kMaxTemplateBytes) return EFBIG;
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
}

static_assert(kMaxListBytes == kMaxTemplateBytes, "a list is bounded as a template is");

// Reads a template or a list whole.
std::optional<std::string> ReadInput(const std::string& path, bool list,
                                     const StandardStreams& streams) {
  const bool from_input = path == "-";
  const int fd = from_input ? streams.input : OpenForReading(path);
  if (fd < 0) {
    Report(streams.error,
           InputProblemText({InputProblem::Cause::kCannotOpen, path, list, errno, std::nullopt}));
    return std::nullopt;
  }
  std::string bytes;
  // A file says its size before it is read, so an oversized one is refused
  // without reading a byte; a pipe is counted as it is read.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > kMaxTemplateBytes) {
      if (!from_input) ::close(fd);
      Report(streams.error,
             InputProblemText({InputProblem::Cause::kTooLarge, path, list, 0, size}));
      return std::nullopt;
    }
    bytes.reserve(static_cast<std::size_t>(size));
  }
  const int error = ReadAll(fd, bytes);
  if (!from_input) ::close(fd);
  if (error == EFBIG) {
    Report(streams.error,
           InputProblemText({InputProblem::Cause::kTooLarge, path, list, 0, std::nullopt}));
    return std::nullopt;
  }
  if (error != 0) {
    Report(streams.error,
           InputProblemText({InputProblem::Cause::kCannotRead, path, list, error, std::nullopt}));
    return std::nullopt;
  }
  return bytes;
}

int ShowSize(const RunMeasure& size, const StandardStreams& streams) {
  const std::string text = "blocks " + std::to_string(size.blocks) + "\nlines " +
                           std::to_string(size.line_breaks) + "\nbytes " +
                           std::to_string(size.bytes) + "\n";
  return WriteInfo(streams.output, text, streams.error);
}

// One run as the tool makes it: the command line and the plan of the
// template in its final form.
struct Run {
  const CommandLine& line;
  const RunPlan plan;
};

// The progress line, where a person watches standard error and the blocks go
// elsewhere.
std::unique_ptr<ProgressLine> MakeProgress(const Run& run, int output_fd, int error_fd) {
  if (!run.line.show_progress || !CanDrawProgress(error_fd) || IsTerminal(output_fd)) {
    return nullptr;
  }
  const RunMeasure measure = run.plan.Measure(run.line.line_end);
  return std::make_unique<ProgressLine>(
      error_fd, ProgressTotals{measure.blocks, measure.bytes, measure.exact});
}

// Shows the size of the run. Where the measure gives only a bound (values
// with a fraction), the run is made and counted without being written, with
// the progress line on a terminal as a run shows it; a stop signal ends it.
int CountBlocks(const Run& run, const StandardStreams& streams) {
  RunMeasure measure = run.plan.Measure(run.line.line_end);
  if (measure.exact) return ShowSize(measure, streams);
  const InterruptGuard guard;
  std::unique_ptr<ProgressLine> progress;
  if (run.line.show_progress && CanDrawProgress(streams.error)) {
    progress = std::make_unique<ProgressLine>(streams.error,
                                              ProgressTotals{measure.blocks, measure.bytes, false});
  }
  measure.bytes = 0;
  std::int64_t blocks = 0;
  run.plan.GeneratePieces(
      run.line.line_end,
      [&](Piece piece) {
        measure.bytes += piece.text.size();
        blocks += piece.blocks;
        if (progress) progress->Update(measure.bytes, blocks);
        return CaughtSignal() == 0;
      },
      kPieceSize);
  if (progress) progress->Clear();
  if (const int signal_number = CaughtSignal(); signal_number != 0) {
    return kExitSignalBase + signal_number;
  }
  measure.exact = true;
  return ShowSize(measure, streams);
}

// Writes the blocks of the run to `fd`, in pieces that the engine builds in
// place; returns 0, or the errno value of the write that failed (EINTR when a
// caught signal stopped the run).
int WriteBlocks(int fd, const Run& run, int error_fd) {
  const std::unique_ptr<ProgressLine> progress = MakeProgress(run, fd, error_fd);
  // Into a pipe, each piece then fits whole while the reader takes the last.
  GrowPipe(fd);
  int error = 0;
  std::uint64_t written = 0;
  std::int64_t blocks = 0;
  run.plan.GeneratePieces(
      run.line.line_end,
      [&](Piece piece) {
        error = WriteFully(fd, piece.text);
        if (progress) {
          written += piece.text.size();
          blocks += piece.blocks;
          progress->Update(written, blocks);
        }
        return error == 0 && CaughtSignal() == 0;
      },
      kPieceSize);
  if (progress) progress->Clear();
  return CaughtSignal() != 0 ? EINTR : error;
}

int WriteToStandardOutput(const Run& run, const StandardStreams& streams) {
  const int fd = streams.output;
  // A stop signal ends the run at its next piece, so that the progress line
  // is removed first.
  const InterruptGuard guard;
  ShowBlocksAs(fd, run.line.encoding);
  int error = WriteBlocks(fd, run, streams.error);
  if (const int signal_number = CaughtSignal(); signal_number != 0) {
    return kExitSignalBase + signal_number;
  }
  // Some file systems report a failed write only when the file is closed. A
  // standard output that was closed from the start and never written to is
  // no error.
  if (::close(fd) != 0 && error == 0 && errno != EBADF) error = errno;
  // A reader that stops early, as `| head` does, wants no more: end quietly.
  if (error == 0 || error == EPIPE) return kExitSuccess;
  Report(streams.error, "cannot write to standard output: " + std::string(std::strerror(error)));
  return kExitOutput;
}

std::string OpenFailureText(const OutputFile& out, const std::string& path, int error) {
  const std::string& folder = out.folder_refused();
  if (folder.empty() || (error != EACCES && error != EPERM && error != EROFS)) {
    return "cannot open " + Quoted(path) + " for writing: " + std::strerror(error);
  }
  // The file is written as a new file beside it, so the folder must take one.
  std::string text = "cannot make a new file in the folder " + Quoted(folder) + " for " +
                     Quoted(path) + ": " + std::strerror(error);
  if (out.existed()) {
    text +=
        " (-o replaces a file through a new file in its folder; to write it in place, "
        "redirect standard output to it)";
  }
  return text;
}

int WriteToFile(const Run& run, const StandardStreams& streams) {
  const std::string& path = *run.line.output_file;
  // From here on SIGINT, SIGTERM and SIGHUP stop the run at its next block,
  // so that the temporary file is removed before the process ends.
  const InterruptGuard guard;
  OutputFile out;
  if (const int error = out.Open(path); error != 0) {
    // Opening a named pipe waits for its reader; a signal ends the wait.
    if (const int signal_number = CaughtSignal(); signal_number != 0) {
      return kExitSignalBase + signal_number;
    }
    Report(streams.error, OpenFailureText(out, path, error));
    return kExitOutput;
  }
  int error = WriteBlocks(out.fd(), run, streams.error);
  // A pipe named as the output behaves as standard output does.
  if (error == EPIPE && out.in_place()) error = 0;
  if (error == 0) error = out.Commit();
  if (error == 0) return kExitSuccess;
  if (const int signal_number = CaughtSignal(); signal_number != 0) {
    out.Discard();
    return kExitSignalBase + signal_number;
  }
  const bool in_place = out.in_place();
  out.Discard();
  std::string message = "cannot write to " + Quoted(path) + ": " + std::strerror(error);
  if (!in_place) message += out.existed() ? "; the file is unchanged" : "; no file was made";
  Report(streams.error, message);
  return kExitOutput;
}

int Generate(const CommandLine& line, const StandardStreams& streams) {
  std::string template_text;
  if (line.template_file) {
    auto bytes = ReadInput(*line.template_file, false, streams);
    if (!bytes) return kExitInput;
    template_text = std::move(*bytes);
    ReportNotes(streams.error, EditorFileNotes(line, template_text));
  } else {
    template_text = *line.template_text;
  }
  if (line.normalize_lines) {
    template_text = TemplateFromTextFile(template_text, LineEndText(line.line_end));
  }
  // The plan takes the lists' bytes over; the tool keeps no copy.
  RunOptions options = line.run_options;
  for (const ValuesFile& list : line.values_files) {
    auto bytes = ReadInput(list.path, true, streams);
    if (!bytes) return kExitInput;
    options.lists.push_back({list.placeholder, std::move(*bytes)});
  }
  const Run run{line, RunPlan(template_text, line.start_list.value_or(""),
                              line.end_number.value_or(""), line.encoding, std::move(options))};

  if (const auto& problem = run.plan.option_problem()) {
    ReportUsage(streams.error, OptionProblemText(*problem, line));
    return kExitUsage;
  }
  // A --step or --format item for a further column of a list, even one
  // that says what the default says, is a mistake of the command line; the
  // first columns' items were refused before the lists were read.
  for (std::size_t k = 0; k < std::max(line.step_items.size(), line.format_items.size()); ++k) {
    for (const auto* items : {&line.step_items, &line.format_items}) {
      if (k < items->size() && !(*items)[k].empty() && run.plan.TakesList(k + 1)) {
        const auto cause = items == &line.step_items ? OptionProblem::Cause::kStepForList
                                                     : OptionProblem::Cause::kFormatForList;
        ReportUsage(streams.error,
                    OptionProblemText(OptionProblem{.cause = cause, .placeholder = k + 1}, line));
        return kExitUsage;
      }
    }
  }
  ReportNotes(streams.error, RunNotes(line, template_text, run.plan));
  // The desktop program silently does nothing here; a script is told, since
  // an empty range usually means an unset variable. No output is opened, so
  // an output file stays as it was.
  if (const auto reason = run.plan.why_no_block()) {
    if (line.count_only) static_cast<void>(ShowSize(RunMeasure{}, streams));
    Report(streams.error, NoBlockText(*reason, line));
    return kExitNoBlock;
  }

  // Counting writes nothing, so an output file named too stays as it was.
  if (line.count_only) return CountBlocks(run, streams);

  // The output is opened only now, after the template file was read whole,
  // so a file named both as template and as output is safe.
  if (line.output_file && *line.output_file != "-") return WriteToFile(run, streams);
  return WriteToStandardOutput(run, streams);
}

}  // namespace

std::string_view HelpText() {
  static const std::string help = [] {
    std::string text(kHelpStart);
    for (const OptionInfo& option : kOptions) text += OptionHelpLines(option);
    return text + std::string(kHelpEnd);
  }();
  return help;
}

int RunCommandLine(std::span<const std::string_view> arguments, StandardStreams streams) {
  const ParseResult parsed = ParseCommandLine(arguments);
  if (parsed.problem) {
    ReportUsage(streams.error, UsageProblemText(*parsed.problem));
    return kExitUsage;
  }
  switch (parsed.command_line.action) {
    case Action::kShowHelp:
      return WriteInfo(streams.output, HelpText(), streams.error);
    case Action::kShowVersion:
      return WriteInfo(streams.output, kVersion, streams.error);
    case Action::kGenerate:
      break;
  }
  try {
    return Generate(parsed.command_line, streams);
  } catch (const std::bad_alloc&) {
    // Every file made so far was removed on the way out.
    Report(streams.error, "out of memory");
    return kExitOutput;
  }
}

}  // namespace cmdgen::cli
