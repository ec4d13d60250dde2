// Checks the worked examples ("F(x) -> y") in the doc comments of cli/*.h:
// every example found in a header must have its check here, and every check
// must pass, so that an example can neither go stale nor go unchecked.
#include <fcntl.h>   // open
#include <unistd.h>  // pipe, read, write, close, chdir

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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
#include "cli/run.h"
#include "cli/write_fully.h"
#include "tests/cli/files.h"
#include "tests/support/worked_examples.h"

namespace cmdgen::cli {
namespace {

// Runs a check inside a fresh folder, which is the working folder meanwhile.
class InFolder {
 public:
  // Creates the folder and enters it, so relative paths such as vlan.cfg in a check land inside
  // it.
  InFolder() {
    folder_ = MakeTemporaryFolder("cmdgen-doc");
    // EXPECT is used because gtest's ASSERT macros cannot be used in a constructor.
    EXPECT_FALSE(folder_.empty());
    // Saved before the change so the destructor can return to it.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  // Steps out of the folder first, then deletes it with anything the check left, so the folder
  // being removed is no longer the working folder.
  ~InFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

// Everything that can still be read from a descriptor whose writers closed.
std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[256];
  // Loops until read returns 0 at end of input or -1 on error. With a write end still open, an
  // empty pipe would block here, so callers close theirs first.
  for (ssize_t count; (count = ::read(fd, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  return bytes;
}

// Maps each example, written as its text appears in a header's doc comment, to a lambda that
// checks it; the first test compares these keys with the examples found in the headers.
const std::map<std::string, std::function<void()>>& Checks() {
  // Built once on the first call and shared by both tests.
  static const std::map<std::string, std::function<void()>> checks{
      {R"(ParseCommandLine({"-t", "{1}", "-s", "-2.5", "-e", "1"}).command_line.start_list -> "-2.5")",
       [] {
         const std::vector<std::string_view> arguments{"-t", "{1}", "-s", "-2.5", "-e", "1"};
         // The start is kept as the raw string, not read as a number.
         EXPECT_EQ(ParseCommandLine(arguments).command_line.start_list, "-2.5");
       }},
      {R"(EncodingFromName("GBK") -> Encoding::kDoubleByte)",
       [] { EXPECT_EQ(EncodingFromName("GBK"), Encoding::kDoubleByte); }},
      {R"(LineEndFromName("CRLF") -> LineEnd::kCrLf)",
       [] { EXPECT_EQ(LineEndFromName("CRLF"), LineEnd::kCrLf); }},
      {R"(kEncodingNames[1].name -> "cp936")", [] { EXPECT_EQ(kEncodingNames[1].name, "cp936"); }},
      {R"(kLineEndNames[0].name -> "lf")", [] { EXPECT_EQ(kLineEndNames[0].name, "lf"); }},
      {R"(kOptions[0].long_name -> "template")",
       [] { EXPECT_EQ(kOptions[0].long_name, "template"); }},
      {R"(FindLongOption("no-progress")->id -> OptionId::kNoProgress)",
       [] { EXPECT_EQ(FindLongOption("no-progress")->id, OptionId::kNoProgress); }},
      {R"(OptionName(OptionId::kEvery) -> "--every")",
       [] { EXPECT_EQ(OptionName(OptionId::kEvery), "--every"); }},
      {R"(FindShortOption('n')->long_name -> "blocks")",
       [] { EXPECT_EQ(FindShortOption('n')->long_name, "blocks"); }},
      {R"(ShowsInformation(OptionId::kVersion) -> true)",
       [] { EXPECT_TRUE(ShowsInformation(OptionId::kVersion)); }},
      {R"(OptionHelpLines(kOptions[0]) -> "  -t, --template TEXT       the template\n")",
       [] {
         EXPECT_EQ(OptionHelpLines(kOptions[0]), "  -t, --template TEXT       the template\n");
       }},
      {R"(InterruptGuard guard; raise(SIGTERM); CaughtSignal() -> SIGTERM)",
       [] {
         // While the guard lives, a raised SIGTERM is recorded rather than ending the process.
         // raise returns only after the handler has run, so the signal is already visible.
         const InterruptGuard guard;
         std::raise(SIGTERM);
         EXPECT_EQ(CaughtSignal(), SIGTERM);
       }},
      {R"(InterruptGuard guard; CaughtSignal() -> 0)",
       [] {
         // A new guard reports 0 while no signal has come.
         const InterruptGuard guard;
         EXPECT_EQ(CaughtSignal(), 0);
       }},
      {R"(InterruptGuard guard; EndAtOnceOnSignal scope; raise(SIGTERM) -> killed by SIGTERM)",
       [] {
         // EXPECT_EXIT runs the block in a child process. The scope makes SIGTERM end that child
         // by the signal, so the _Exit(0) is reached only if it did not, and that exit status
         // fails the expectation.
         EXPECT_EXIT(
             {
               const InterruptGuard guard;
               const EndAtOnceOnSignal scope;
               std::raise(SIGTERM);
               std::_Exit(0);
             },
             testing::KilledBySignal(SIGTERM), "");
       }},
      {R"(InterruptGuard guard; HoldInterrupts hold; raise(SIGTERM); CaughtSignal() -> 0 until hold ends)",
       [] {
         const InterruptGuard guard;
         {
           // Inside the hold the signal is not reported; once the hold's scope ends it comes
           // through.
           const HoldInterrupts hold;
           std::raise(SIGTERM);
           EXPECT_EQ(CaughtSignal(), 0);
         }
         EXPECT_EQ(CaughtSignal(), SIGTERM);
       }},
      {R"(PrepareProcess(); WriteFully(pipe without reader, "x") -> EPIPE, the process lives on)",
       [] {
         // After PrepareProcess, writing to a pipe whose read end is closed returns EPIPE instead
         // of ending the test process with SIGPIPE.
         PrepareProcess();
         int fds[2];
         ASSERT_EQ(::pipe(fds), 0);
         ::close(fds[0]);
         EXPECT_EQ(WriteFully(fds[1], "x"), EPIPE);
         ::close(fds[1]);
       }},
      {R"(ProgramArguments(3, {"cmdgen-cli", "-t", "交换机"}) -> {"-t", "交换机"})",
       [] {
         // argv is built from writable arrays ending in nullptr, as main receives it; the program
         // name is dropped and the non-ASCII text comes back unchanged.
         char program[] = "cmdgen-cli";
         char option[] = "-t";
         char text[] = "交换机";
         char* argv[] = {program, option, text, nullptr};
         EXPECT_EQ(ProgramArguments(3, argv), (std::vector<std::string>{"-t", "交换机"}));
       }},
      {R"(IsTerminal(open("/dev/null", O_WRONLY)) -> false)",
       [] {
         // /dev/null is never a terminal; O_CLOEXEC keeps the descriptor out of any child process
         // started meanwhile.
         const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
         EXPECT_FALSE(IsTerminal(fd));
         ::close(fd);
       }},
      {R"(CanDrawProgress(open("/dev/null", O_WRONLY)) -> false)",
       [] {
         const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
         EXPECT_FALSE(CanDrawProgress(fd));
         ::close(fd);
       }},
      {R"(WriteMessage(pipe, "交换机\n") -> 0, the pipe holds the UTF-8 bytes)",
       [] {
         int fds[2];
         ASSERT_EQ(::pipe(fds), 0);
         // On a pipe the message goes out as the UTF-8 bytes of its text, which the expected
         // string spells out.
         EXPECT_EQ(WriteMessage(fds[1], "交换机\n"), 0);
         ::close(fds[1]);
         EXPECT_EQ(ReadAll(fds[0]), "\xE4\xBA\xA4\xE6\x8D\xA2\xE6\x9C\xBA\n");
         ::close(fds[0]);
       }},
      {R"(ShowBlocksAs(open("/dev/null", O_WRONLY), Encoding::kUtf8) -> nothing changes)",
       [] {
         const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
         // On a descriptor that is not a terminal the call must leave it writable, which the
         // one-byte write checks.
         ShowBlocksAs(fd, Encoding::kUtf8);
         EXPECT_EQ(::write(fd, "x", 1), 1);
         ::close(fd);
       }},
      {R"(OpenForReading("/nonexistent") -> -1, errno ENOENT)",
       [] {
         // errno is cleared first, so an ENOENT seen afterwards can only come from OpenForReading.
         errno = 0;
         EXPECT_EQ(OpenForReading("/nonexistent"), -1);
         EXPECT_EQ(errno, ENOENT);
       }},
      {R"(EndBySignal(SIGINT) -> the process ends, killed by SIGINT)",
       [] { EXPECT_EXIT(EndBySignal(SIGINT), testing::KilledBySignal(SIGINT), ""); }},
      {R"(TemplateFromTextFile("vlan {1}\nquit\n", "\r\n") -> "vlan {1}\r\nquit")",
       [] { EXPECT_EQ(TemplateFromTextFile("vlan {1}\nquit\n", "\r\n"), "vlan {1}\r\nquit"); }},
      {R"(TemplateFromTextFile("\xEF\xBB\xBFquit\n", "\n") -> "quit")",
       [] { EXPECT_EQ(TemplateFromTextFile("\xEF\xBB\xBFquit\n", "\n"), "quit"); }},
      {R"(HasLoneLf("vlan {1}\r\nquit\n") -> true)",
       [] { EXPECT_TRUE(HasLoneLf("vlan {1}\r\nquit\n")); }},
      {R"(Open("/sys/vlan.cfg"); folder_refused() -> "/sys")",
       [] {
         // Opening under /sys fails, and folder_refused names the folder that refused, not the
         // file.
         OutputFile out;
         EXPECT_NE(out.Open("/sys/vlan.cfg"), 0);
         EXPECT_EQ(out.folder_refused(), "/sys");
       }},
      {R"(ProgressLine({10, 100}) at 1.5 s, Update(50, 5) -> "\rcmdgen-cli: 5 of 10 blocks, 50 B, 50%, 33 B/s\x1b[K")",
       [] {
         // The clock is a lambda over now, so the 1.5 s is exact: 50 B over 1.5 s is 33.3 B/s,
         // shown as 33, and 50% matches both 5 of 10 blocks and 50 of 100 bytes.
         int fds[2];
         ASSERT_EQ(::pipe(fds), 0);
         std::chrono::steady_clock::time_point now;
         {
           // The inner scope makes the line's destructor run before the write end closes, so its
           // clearing also reaches the pipe.
           ProgressLine line(fds[1], {10, 100}, [&now] { return now; });
           now += std::chrono::milliseconds(1500);
           line.Update(50, 5);
         }
         ::close(fds[1]);
         // The line, then the clearing that the line's end writes.
         EXPECT_EQ(ReadAll(fds[0]),
                   "\rcmdgen-cli: 5 of 10 blocks, 50 B, 50%, 33 B/s\x1b[K\r\x1b[K");
         ::close(fds[0]);
       }},
      {R"(line.Clear() -> nothing written when no line was shown)",
       [] {
         int fds[2];
         ASSERT_EQ(::pipe(fds), 0);
         {
           // Updated right after it is made with the real clock, this line shows nothing, so
           // neither Clear nor the destructor has anything to erase.
           ProgressLine line(fds[1], {10, 100});
           line.Update(50, 5);
           line.Clear();
         }
         ::close(fds[1]);
         EXPECT_EQ(ReadAll(fds[0]), "");
         ::close(fds[0]);
       }},
      {R"(ReadableBytes(56789012) -> "56.8 MB")",
       [] { EXPECT_EQ(ReadableBytes(56789012), "56.8 MB"); }},
      {R"(out.Open("vlan.cfg"); write(out.fd(), "x", 1); out.Commit() -> 0, vlan.cfg holds "x")",
       [] {
         // A fresh folder keeps the relative vlan.cfg from touching the working folder.
         const InFolder folder;
         OutputFile out;
         EXPECT_EQ(out.Open("vlan.cfg"), 0);
         EXPECT_EQ(::write(out.fd(), "x", 1), 1);
         // The file is checked only after Commit returns 0.
         EXPECT_EQ(out.Commit(), 0);
         EXPECT_EQ(ReadFile("vlan.cfg"), "x");
       }},
      {R"(Open("/nonexistent/vlan.cfg") -> ENOENT)",
       [] {
         OutputFile out;
         EXPECT_EQ(out.Open("/nonexistent/vlan.cfg"), ENOENT);
       }},
      {R"(fd() -> -1 before Open)", [] { EXPECT_EQ(OutputFile().fd(), -1); }},
      {R"(Commit() -> EBADF before Open)", [] { EXPECT_EQ(OutputFile().Commit(), EBADF); }},
      {R"(Open("vlan.cfg"); write(fd(), "x", 1); Discard() -> vlan.cfg holds what it held)",
       [] {
         const InFolder folder;
         // The old content shows that Discard keeps what was there, and the count of one entry
         // shows no other file was left behind.
         WriteFile("vlan.cfg", "old");
         OutputFile out;
         EXPECT_EQ(out.Open("vlan.cfg"), 0);
         EXPECT_EQ(::write(out.fd(), "x", 1), 1);
         out.Discard();
         EXPECT_EQ(ReadFile("vlan.cfg"), "old");
         EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                                 std::filesystem::directory_iterator()),
                   1);
       }},
      {R"(Open("new.cfg"); existed() -> false)",
       [] {
         const InFolder folder;
         OutputFile out;
         EXPECT_EQ(out.Open("new.cfg"), 0);
         // The file was absent before Open, so existed() is false.
         EXPECT_FALSE(out.existed());
       }},
      {R"(Open("/dev/null"); in_place() -> true)",
       [] {
         OutputFile out;
         EXPECT_EQ(out.Open("/dev/null"), 0);
         EXPECT_TRUE(out.in_place());
       }},
      {R"(OptionProblemText({OptionProblem::Cause::kBlocksOutOfRange, 0}, line with -n 2147483649) -> "--blocks takes a whole number from 0 to 2147483648, not '2147483649'")",
       [] {
         // -n 2147483649 parses cleanly, since only the plan checks its range, so the problem is
         // built by hand here.
         const std::vector<std::string_view> arguments{"-t", "{1}", "-s", "1", "-n", "2147483649"};
         const ParseResult parsed = ParseCommandLine(arguments);
         ASSERT_FALSE(parsed.problem);
         EXPECT_EQ(
             OptionProblemText({OptionProblem::Cause::kBlocksOutOfRange, 0}, parsed.command_line),
             "--blocks takes a whole number from 0 to 2147483648, not '2147483649'");
       }},
      {R"x(UsageProblemText({UsageProblem::Cause::kUnknownEncoding, {}, "latin1"}) -> "unknown encoding 'latin1' for --encoding (use utf-8 or cp936)")x",
       [] {
         EXPECT_EQ(UsageProblemText({UsageProblem::Cause::kUnknownEncoding, {}, "latin1"}),
                   "unknown encoding 'latin1' for --encoding (use utf-8 or cp936)");
       }},
      {R"(NoBlockText({NoBlock::Cause::kNoneAsked}, line with -n 0) -> "no block to write: --blocks is 0")",
       [] {
         // -n 0 is accepted by the parse; only the no-block text reports it.
         const std::vector<std::string_view> arguments{"-t", "{1}", "-s", "1", "-n", "0"};
         const ParseResult parsed = ParseCommandLine(arguments);
         ASSERT_FALSE(parsed.problem);
         EXPECT_EQ(NoBlockText({NoBlock::Cause::kNoneAsked, {}, 0, 0, 1.0}, parsed.command_line),
                   "no block to write: --blocks is 0");
       }},
      {R"(RunNotes(line with -t 'ip {1}' -s 10.0.0.1 -e 10.0.0.3, "ip {1}", its plan) -> {"the start '10.0.0.1' of {1} reads as 10: --format ip4 writes addresses", "the end '10.0.0.3' of {1} reads as 10: --format ip4 writes addresses"})",
       [] {
         const std::vector<std::string_view> arguments{"-t",       "ip {1}", "-s",
                                                       "10.0.0.1", "-e",     "10.0.0.3"};
         const ParseResult parsed = ParseCommandLine(arguments);
         ASSERT_FALSE(parsed.problem);
         // RunNotes gives one note for the start and one for the end, in that order.
         const RunPlan plan("ip {1}", "10.0.0.1", "10.0.0.3");
         EXPECT_EQ(RunNotes(parsed.command_line, "ip {1}", plan),
                   (std::vector<std::string>{
                       "the start '10.0.0.1' of {1} reads as 10: --format ip4 writes addresses",
                       "the end '10.0.0.3' of {1} reads as 10: --format ip4 writes addresses"}));
       }},
      {R"(EditorFileNotes(line with -f vlan.txt, "vlan {1}\nquit\n") -> {"'vlan.txt' has LF line ends, and each block ends with CR LF; for a file from an editor give --eol crlf or --eol lf"})",
       [] {
         // -f only names the file here; EditorFileNotes gets its text directly, and with no --eol
         // the note warns of LF lines under the CR LF default.
         const std::vector<std::string_view> arguments{"-f", "vlan.txt", "-s", "1", "-e", "2"};
         const ParseResult parsed = ParseCommandLine(arguments);
         ASSERT_FALSE(parsed.problem);
         EXPECT_EQ(EditorFileNotes(parsed.command_line, "vlan {1}\nquit\n"),
                   (std::vector<std::string>{
                       "'vlan.txt' has LF line ends, and each block ends with CR LF; for a file "
                       "from an editor give --eol crlf or --eol lf"}));
       }},
      {R"x(InputProblemText({InputProblem::Cause::kTooLarge, "big.txt", true}) -> "cannot read 'big.txt': a list may hold at most 256 MiB")x",
       [] {
         EXPECT_EQ(InputProblemText({InputProblem::Cause::kTooLarge, "big.txt", true}),
                   "cannot read 'big.txt': a list may hold at most 256 MiB");
       }},
      {R"(TemplateName("-") -> "standard input")",
       [] { EXPECT_EQ(TemplateName("-"), "standard input"); }},
      {R"(GrowPipe(write end of a new pipe) -> 1048576 on Linux)",
       [] {
         int fds[2];
         ASSERT_EQ(::pipe(fds), 0);
         const std::size_t size = GrowPipe(fds[1]);
         ::close(fds[0]);
         ::close(fds[1]);
#if defined(__linux__)
         // Where the system caps pipes below 1 MiB, the pipe keeps its size.
         std::ifstream limit("/proc/sys/fs/pipe-max-size");
         // Stays 0 if the limit cannot be read, which skips the size check.
         std::size_t max_size = 0;
         limit >> max_size;
         // Where the limit is below 1 MiB, the check only runs the call.
         if (max_size >= 1048576) {
           EXPECT_EQ(size, 1048576u);
         }
#else
         // Outside Linux the pipe is not grown and the call reports 0.
         EXPECT_EQ(size, 0u);
#endif
       }},
      {R"(Quoted("a\nb\x1b[2J") -> "'a\\nb\\x1B[2J'")",
       [] { EXPECT_EQ(Quoted("a\nb\x1b[2J"), R"('a\nb\x1B[2J')"); }},
      {R"(RunCommandLine({"-t", "{1}", "-s", "5", "-e", "6"}) -> kExitSuccess, "5\r\n6\r\n" written)",
       [] {
         int fds[2];
         ASSERT_EQ(::pipe(fds), 0);
         const std::vector<std::string_view> arguments{"-t", "{1}", "-s", "5", "-e", "6"};
         // The run closes the descriptor it writes to.
         EXPECT_EQ(RunCommandLine(arguments, {.output = fds[1]}), kExitSuccess);
         char bytes[16];
         const ssize_t count = ::read(fds[0], bytes, sizeof bytes);
         ::close(fds[0]);
         // The 6 bytes fit in one read of the 16-byte buffer, and a failed read gives an empty
         // view instead of a negative size.
         EXPECT_EQ(std::string_view(bytes, count > 0 ? static_cast<std::size_t>(count) : 0),
                   "5\r\n6\r\n");
       }},
      {R"(HelpText().starts_with("Usage: cmdgen-cli ") -> true)",
       [] { EXPECT_TRUE(HelpText().starts_with("Usage: cmdgen-cli ")); }},
      {R"(WriteFully(open("/dev/full", O_WRONLY), "vlan 5\r\n") -> ENOSPC)",
       [] {
         // /dev/full opens, but every write to it fails with ENOSPC, which WriteFully returns as
         // its result.
         const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
         EXPECT_EQ(WriteFully(fd, "vlan 5\r\n"), ENOSPC);
         ::close(fd);
       }},
  };
  return checks;
}

TEST(DocExamplesTest, EveryExampleInTheHeadersHasACheck) {
  // An empty result means each example found in the cli headers has a key in Checks.
  EXPECT_EQ(TableAgainstHeaders(WorkedExamplesIn({"cli"}), Checks()), "");
}

TEST(DocExamplesTest, EveryExampleHolds) {
  // Runs the checks in key order, each under a trace naming its example, so a failure points to
  // its doc comment.
  for (const auto& [example, check] : Checks()) {
    SCOPED_TRACE(example);
    check();
  }
}

}  // namespace
}  // namespace cmdgen::cli
