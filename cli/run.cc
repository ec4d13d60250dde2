#include "cli/run.h"

#include <fcntl.h>   // open
#include <unistd.h>  // read, close

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/interrupt.h"
#include "cli/line_ends.h"
#include "cli/output_file.h"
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

constexpr std::string_view kHelp =
    "Usage: cmdgen-cli (-t TEXT | -f FILE) -s LIST -e NUMBER [OPTION]...\n"
    "Write one copy of the template per step, each placeholder {k} replaced by\n"
    "start number k plus the step offset (0, 1, 2, ...). The steps run from the\n"
    "first start number up to the end number, both truncated to integers.\n"
    "Every block is followed by CR LF, as in the desktop program's output box.\n"
    "\n"
    "Options:\n"
    "  -t, --template TEXT       the template\n"
    "  -f, --template-file FILE  read the template from FILE byte for byte\n"
    "                            (\"-\" reads standard input)\n"
    "  -s, --start LIST          comma-separated start numbers, one per placeholder\n"
    "  -e, --end NUMBER          the end number of placeholder {1}\n"
    "      --encoding NAME       utf-8 (the default) or cp936 (also: gbk);\n"
    "                            how characters are told apart in the texts\n"
    "      --eol STYLE           take the template as a text file from an editor:\n"
    "                            drop its final line break, and write every line\n"
    "                            end, inside the blocks and after each, as STYLE,\n"
    "                            lf or crlf\n"
    "      --lf                  end each block with LF instead of CR LF, and\n"
    "                            keep the template byte for byte\n"
    "  -o, --output FILE         write the blocks to FILE instead of standard\n"
    "                            output (\"-\" is standard output); FILE is\n"
    "                            replaced only when every block is written, and\n"
    "                            stays as it was if the run fails or is stopped\n"
    "  -c, --count               write no block; show what the run would write,\n"
    "                            as the lines \"blocks N\", \"lines N\", \"bytes N\"\n"
    "  -h, --help                show this help and exit\n"
    "      --version             show the version and exit\n"
    "\n"
    "The argument after an option that takes a value is always its value, even\n"
    "when it is empty or begins with \"-\"; --opt=VALUE and -xVALUE work too.\n"
    "A start or end text that holds no number reads as 0.\n"
    "\n"
    "A template file saved by a text editor ends its last line with a line\n"
    "break, which --eol drops. With vlan.txt holding the three lines\n"
    "  vlan {1}\n"
    "  port Ethernet0/0/{2}\n"
    "  quit\n"
    "each ended by LF,\n"
    "  cmdgen-cli -f vlan.txt --eol crlf -s 1124,1 -e 1146\n"
    "writes the bytes of the first example below: CR LF at every line end and\n"
    "no empty line between blocks. --eol lf writes LF at every line end.\n"
    "\n"
    "Exit status:\n"
    "  0      success, also when the reader of the output closed the pipe early\n"
    "  1      the run makes no block: the start list is empty, or the end number\n"
    "         is below the first start number; nothing is written\n"
    "  2      usage error\n"
    "  3      the template file cannot be read\n"
    "  4      the output cannot be opened or written\n"
    "  128+N  stopped by signal N (130 for Ctrl-C); the output file is as it was\n"
    "\n"
    "Examples (bash):\n"
    "  cmdgen-cli -t $'vlan {1}\\r\\nport Ethernet0/0/{2}\\r\\nquit' -s 1124,1 -e 1146\n"
    "  cmdgen-cli -f vlan.txt --eol crlf -s 1124,1 -e 1146 --count\n";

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
  static_cast<void>(WriteFully(fd, line));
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

std::optional<std::string> ReadTemplate(const std::string& path, const StandardStreams& streams) {
  const bool from_input = path == "-";
  const std::string name = from_input ? "standard input" : Quoted(path);
  const int fd = from_input ? streams.input : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Report(streams.error, "cannot open " + name + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  const int error = ReadAll(fd, bytes);
  if (!from_input) ::close(fd);
  if (error == EFBIG) {
    Report(streams.error, "cannot read " + name + ": a template may hold at most 256 MiB");
    return std::nullopt;
  }
  if (error != 0) {
    Report(streams.error, "cannot read " + name + ": " + std::strerror(error));
    return std::nullopt;
  }
  return bytes;
}

// Why the run makes no block, with the texts and numbers as read; nothing
// when it makes at least one.
std::optional<std::string> WhyNoBlock(const RunPlan& plan, std::string_view start_list,
                                      std::string_view end_number) {
  const std::optional<NoBlock> reason = plan.why_no_block();
  if (!reason) return std::nullopt;
  if (reason->cause == NoBlock::Cause::kNoStartMember) {
    return "no block to write: the start list " + Quoted(start_list) + " holds no start number";
  }
  return "no block to write: the end number " + Quoted(end_number) + " reads as " +
         std::to_string(reason->last) + ", below the first start number " +
         Quoted(reason->first_text) + ", which reads as " + std::to_string(reason->first);
}

LineEnd LineEndOf(const CommandLine& line) {
  return line.line_end == "\n" ? LineEnd::kLf : LineEnd::kCrLf;
}

int ShowSize(const RunMeasure& size, const StandardStreams& streams) {
  const std::string text = "blocks " + std::to_string(size.blocks) + "\nlines " +
                           std::to_string(size.line_breaks) + "\nbytes " +
                           std::to_string(size.bytes) + "\n";
  return WriteInfo(streams.output, text, streams.error);
}

// Writes the blocks of the run to `fd`, in pieces that the engine builds in
// place; returns 0, or the errno value of the write that failed (EINTR when a
// caught signal stopped the run).
int WriteBlocks(int fd, const RunPlan& plan, const CommandLine& line) {
  int error = 0;
  plan.GeneratePieces(
      LineEndOf(line),
      [fd, &error](std::string_view piece) {
        error = WriteFully(fd, piece);
        return error == 0 && CaughtSignal() == 0;
      },
      kPieceSize);
  return CaughtSignal() != 0 ? EINTR : error;
}

int WriteToStandardOutput(const RunPlan& plan, const CommandLine& line,
                          const StandardStreams& streams) {
  const int fd = streams.output;
  int error = WriteBlocks(fd, plan, line);
  // Some file systems report a failed write only when the file is closed. A
  // standard output that was closed from the start and never written to is
  // no error.
  if (::close(fd) != 0 && error == 0 && errno != EBADF) error = errno;
  // A reader that stops early, as `| head` does, wants no more: end quietly.
  if (error == 0 || error == EPIPE) return kExitSuccess;
  Report(streams.error, "cannot write to standard output: " + std::string(std::strerror(error)));
  return kExitOutput;
}

int WriteToFile(const RunPlan& plan, const CommandLine& line, const StandardStreams& streams) {
  const std::string& path = *line.output_file;
  // From here on SIGINT, SIGTERM and SIGHUP stop the run at its next block,
  // so that the temporary file is removed before the process ends.
  const InterruptGuard guard;
  OutputFile out;
  if (const int error = out.Open(path); error != 0) {
    // Opening a named pipe waits for its reader; a signal ends the wait.
    if (const int signal_number = CaughtSignal(); signal_number != 0) {
      return kExitSignalBase + signal_number;
    }
    Report(streams.error, "cannot open " + Quoted(path) + " for writing: " + std::strerror(error));
    return kExitOutput;
  }
  int error = WriteBlocks(out.fd(), plan, line);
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
    auto bytes = ReadTemplate(*line.template_file, streams);
    if (!bytes) return kExitInput;
    template_text = std::move(*bytes);
  } else {
    template_text = *line.template_text;
  }
  if (line.normalize_lines) template_text = TemplateFromTextFile(template_text, line.line_end);

  // The desktop program silently does nothing here; a script is told, since
  // an empty range usually means an unset variable. No output is opened, so
  // an output file stays as it was.
  const RunPlan plan(template_text, *line.start_list, *line.end_number, line.encoding);
  if (const auto reason = WhyNoBlock(plan, *line.start_list, *line.end_number)) {
    if (line.count_only) static_cast<void>(ShowSize(RunMeasure{}, streams));
    Report(streams.error, *reason);
    return kExitNoBlock;
  }

  // Counting writes nothing, so an output file named too stays as it was.
  if (line.count_only) return ShowSize(plan.MeasureExactly(LineEndOf(line)), streams);

  // The output is opened only now, after the template file was read whole,
  // so a file named both as template and as output is safe.
  if (line.output_file && *line.output_file != "-") {
    return WriteToFile(plan, line, streams);
  }
  return WriteToStandardOutput(plan, line, streams);
}

}  // namespace

std::string_view HelpText() { return kHelp; }

int RunCommandLine(std::span<const std::string_view> arguments, StandardStreams streams) {
  const ParseResult parsed = ParseCommandLine(arguments);
  if (!parsed.error.empty()) {
    Report(streams.error, parsed.error + " (see 'cmdgen-cli --help')");
    return kExitUsage;
  }
  switch (parsed.command_line.action) {
    case Action::kShowHelp:
      return WriteInfo(streams.output, kHelp, streams.error);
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
