// Runs the real cmdgen-cli binary and checks its bytes, messages and statuses.
#include <fcntl.h>         // O_* flags
#include <spawn.h>         // posix_spawn
#include <sys/mount.h>     // mount, umount2
#include <sys/resource.h>  // rusage
#include <sys/stat.h>      // stat, chmod, umask
#include <sys/wait.h>      // wait4
#include <unistd.h>        // chown, geteuid

#include <poll.h>  // poll

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "generation/number.h"
#include "tests/cli/files.h"

extern char** environ;

namespace cmdgen {
namespace {

constexpr std::string_view kWindowTemplate = "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit";

// The tool under test: the one built beside the tests, or the program that
// CMDGEN_CLI names, such as cmdgen-cli.exe behind a wrapper that runs it
// under Wine.
std::string CliPath() {
  const char* given = std::getenv("CMDGEN_CLI");
  return given != nullptr && *given != '\0' ? given : CMDGEN_CLI_PATH;
}

// Whether the tool under test is the Windows one (CMDGEN_CLI_WINDOWS=1),
// where a few messages differ as the system does.
bool TestingWindowsTool() {
  const char* windows = std::getenv("CMDGEN_CLI_WINDOWS");
  return windows != nullptr && std::string_view(windows) == "1";
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
  long peak_kib = 0;
};

// The names in a folder, hidden ones included, in order.
std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The 23 blocks of the window's initial contents, built without the engine:
// `inner` between the lines of a block, `line_end` after each block.
std::string WindowExample(std::string_view line_end, std::string_view inner = "\r\n") {
  std::string expected;
  for (int i = 0; i < 23; ++i) {
    expected += "vlan " + std::to_string(1124 + i);
    expected += inner;
    expected += "port Ethernet0/0/" + std::to_string(1 + i);
    expected += inner;
    expected += "quit";
    expected += line_end;
  }
  return expected;
}

// The line breaks of a text, a CR LF, a lone CR and a lone LF each counting
// as one.
std::uint64_t LineBreaks(std::string_view text) {
  std::uint64_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++breaks;
    }
  }
  return breaks;
}

// Waits until `done` holds, checking every millisecond, for as long as a very
// slow or loaded machine may take; true when it came to hold. What the test
// waits for happens at any speed, so a fast machine returns at once.
template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::seconds patience = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTemporaryFolder("cmdgen-cli");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Path(std::string_view name) const { return dir_ / name; }

  // Starts `program` with the arguments; standard input holds `input`,
  // standard output goes to `out_path` when given and to a file otherwise.
  // SIGINT, SIGTERM and SIGHUP start with their default actions, whatever
  // the test runner's are. Returns the process id, or -1.
  pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
              std::string_view input = {}, const std::string& out_path = {},
              const std::string& err_path = {}) {
    const std::string in_file = Path("stdin").string();
    const std::string out_file = out_path.empty() ? Path("stdout").string() : out_path;
    const std::string err_file = err_path.empty() ? Path("stderr").string() : err_path;
    WriteFile(in_file, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal_number);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    EXPECT_EQ(spawned, 0) << program;
    return spawned == 0 ? pid : -1;
  }

  // Waits for a process from Start; a process ended by signal n gets the
  // status 128 + n, as the shell reports it.
  RunResult Finish(pid_t pid, bool read_out = true) {
    RunResult result;
    if (pid < 0) return result;
    int status = 0;
    rusage usage{};
    EXPECT_EQ(wait4(pid, &status, 0, &usage), pid);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.peak_kib = usage.ru_maxrss;
    if (read_out) result.out = ReadFile(Path("stdout"));
    result.err = ReadFile(Path("stderr"));
    return result;
  }

  RunResult Spawn(const std::string& program, const std::vector<std::string>& arguments,
                  std::string_view input = {}, const std::string& out_path = {}) {
    return Finish(Start(program, arguments, input, out_path), out_path.empty());
  }

  RunResult RunCli(const std::vector<std::string>& arguments, std::string_view input = {},
                   const std::string& out_path = {}) {
    return Spawn(CliPath(), arguments, input, out_path);
  }

  std::filesystem::path dir_;
};

TEST_F(CliTest, WritesTheWindowExampleByteForByte) {
  const struct {
    std::vector<std::string> extra;
    std::string_view line_end;
  } cases[] = {{{}, "\r\n"}, {{"--lf"}, "\n"}, {{"--encoding", "cp936"}, "\r\n"}};
  for (const auto& c : cases) {
    std::vector<std::string> arguments{
        "--template", std::string(kWindowTemplate), "--start", "1124,1", "--end", "1146"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(testing::PrintToString(c.extra));
    const RunResult run = RunCli(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, WindowExample(c.line_end));
    EXPECT_EQ(run.err, "");
  }
}

// The token after an option that takes a value is that value, whatever it is.
TEST_F(CliTest, TakesTheArgumentAfterAnOptionAsItsValue) {
  const struct {
    std::vector<std::string> arguments;
    std::string_view out;
  } cases[] = {
      {{"-t", "vlan {1}", "--start", "-2.5", "--end", "1"},
       "vlan -2.5\r\nvlan -1.5\r\nvlan -0.5\r\nvlan 0.5\r\n"},
      {{"--template=vlan {1}", "--start=-2.5", "--end=-1"}, "vlan -2.5\r\nvlan -1.5\r\n"},
      {{"-tvlan {1}", "-s-2.5", "-e-2"}, "vlan -2.5\r\n"},
      {{"-t", "--lf", "-s", "--help", "-e", "1"}, "--lf\r\n--lf\r\n"},
      {{"-t", "{1}", "-s", "", "-e", "7", "-s", "7"}, "7\r\n"},
      {{"-t", "{1}", "-s", " 1 ", "-e", "  2x"}, "1\r\n2\r\n"},
      {{"-t", "{1}", "-s", "abc", "-e", ""}, "0\r\n"},
      {{"-t", "", "-s", "1", "-e", "3"}, "\r\n\r\n\r\n"},
      {{"-t", "-", "-s", "1", "-e", "1", "-o", "-"}, "-\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const RunResult run = RunCli(c.arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
}

// Template files are taken byte for byte in either encoding; the start text
// is read with the same encoding.
TEST_F(CliTest, ReadsTemplateFilesInEitherEncoding) {
  const struct {
    std::string_view encoding;
    std::string_view template_bytes;
    std::string_view start;
    std::string_view out;
  } cases[] = {
      // A Chinese character in GBK before the placeholder; full-width "12".
      {"cp936", "\xD6\xD0{1}\r\nquit", "\xA3\xB1\xA3\xB2",
       "\xD6\xD0"
       "12\r\nquit\r\n\xD6\xD0"
       "13\r\nquit\r\n"},
      {"GBK", "\xD6\xD0{1}", "\xA3\xB1\xA3\xB2",
       "\xD6\xD0"
       "12\r\n\xD6\xD0"
       "13\r\n"},
      // The same in UTF-8: U+4E2D, then full-width "１２".
      {"utf-8", "\xE4\xB8\xAD{1}\r\nquit", "\xEF\xBC\x91\xEF\xBC\x92",
       "\xE4\xB8\xAD"
       "12\r\nquit\r\n\xE4\xB8\xAD"
       "13\r\nquit\r\n"},
      // In cp936 0x81 0x7B is one character, so no placeholder begins there.
      {"cp936", "\x81{1}\r\n", "12", "\x81{1}\r\n\r\n\x81{1}\r\n\r\n"},
      {"utf8", "\x81{1}\r\n", "12",
       "\x81"
       "12\r\n\r\n\x81"
       "13\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.encoding) + " " +
                 testing::PrintToString(c.template_bytes));
    WriteFile(Path("template.txt"), c.template_bytes);
    const RunResult run = RunCli({"-f", Path("template.txt").string(), "-s", std::string(c.start),
                                  "-e", "13", "--encoding", std::string(c.encoding)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(CliTest, ReadsTheTemplateFromStandardInput) {
  const RunResult run = RunCli({"-f", "-", "-s", "5,1", "-e", "6"}, "vlan {1}\r\nport {2}\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vlan 5\r\nport 1\r\n\r\nvlan 6\r\nport 2\r\n\r\n");
  EXPECT_EQ(run.err, "");
}

// The output file is replaced whole: the new content under the old file's
// permission bits and owner, through a symbolic link to the file it names,
// and no temporary file left beside it.
TEST_F(CliTest, ReplacesTheOutputFileKeepingItsPermissionsAndOwner) {
  const std::filesystem::path out = Path("out.txt");
  WriteFile(out, std::string(10000, 'z'));
  ASSERT_EQ(::chmod(out.c_str(), 0604), 0);
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
  }
  std::filesystem::create_symlink("out.txt", Path("link.txt"));
  const std::filesystem::path fresh = Path("fresh.txt");
  for (const std::filesystem::path& target : {out, Path("link.txt"), fresh}) {
    const RunResult run = RunCli({"-t", std::string(kWindowTemplate), "-s", "1124,1", "-e", "1146",
                                  "-o", target.string(), "--lf"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(target), WindowExample("\n"));
  }
  struct stat status {};
  ASSERT_EQ(::stat(out.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  if (as_root) {
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.txt")));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_EQ(::stat(fresh.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
  EXPECT_EQ(ListFolder(dir_), (std::vector<std::string>{"fresh.txt", "link.txt", "out.txt",
                                                        "stderr", "stdin", "stdout"}));
}

TEST_F(CliTest, ReadsTheTemplateFileBeforeItWritesTheSameFile) {
  const std::filesystem::path file = Path("both.txt");
  WriteFile(file, "x{1}");
  const RunResult run = RunCli({"-f", file.string(), "-s", "1", "-e", "2", "-o", file.string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFile(file), "x1\r\nx2\r\n");
}

// A run without a block is an error for scripts, as grep's "no match" is;
// the message gives the texts and the numbers as read. An output file is not
// touched, nor made.
TEST_F(CliTest, EachRunWithoutABlockExitsWithOneAndSaysWhy) {
  const struct {
    std::string start;
    std::string end;
    std::string_view message;
  } cases[] = {
      {"", "5", "the start list '' holds no start number"},
      {"5", "4",
       "the end number '4' reads as 4, below the first start number '5', which reads as 5"},
      {"3", "", "the end number '' reads as 0, below the first start number '3', which reads as 3"},
      {"1,2", "4294967296",
       "the end number '4294967296' reads as 0, below the first start number '1', which reads as "
       "1"},
      {"7.9x,1", "-1e3",
       "the end number '-1e3' reads as -1000, below the first start number '7.9x', which reads as "
       "7"},
  };
  const std::filesystem::path existing = Path("existing.txt");
  const std::filesystem::path absent = Path("absent.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " / " + c.end);
    WriteFile(existing, "earlier output");
    const std::string expected_error =
        "cmdgen-cli: no block to write: " + std::string(c.message) + "\n";
    const std::vector<std::string> base{"-t", "vlan {1}", "-s", c.start, "-e", c.end};
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"-o", existing.string()},
          std::vector<std::string>{"-o", absent.string()}}) {
      std::vector<std::string> arguments = base;
      arguments.insert(arguments.end(), extra.begin(), extra.end());
      const RunResult run = RunCli(arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, expected_error);
    }
    EXPECT_EQ(ReadFile(existing), "earlier output");
    EXPECT_FALSE(std::filesystem::exists(absent));
    std::vector<std::string> count = base;
    count.push_back("--count");
    const RunResult counted = RunCli(count);
    EXPECT_EQ(counted.status, 1);
    EXPECT_EQ(counted.out, "blocks 0\nlines 0\nbytes 0\n");
    EXPECT_EQ(counted.err, expected_error);
  }
}

// One block fails only at the final flush; many fail in the middle of the run.
TEST_F(CliTest, ReportsAFullDevice) {
  for (const std::string end : {"1", "300000"}) {
    SCOPED_TRACE(end);
    const RunResult to_file = RunCli({"-t", "vlan {1}", "-s", "1", "-e", end, "-o", "/dev/full"});
    EXPECT_EQ(to_file.status, 4);
    EXPECT_EQ(to_file.err, "cmdgen-cli: cannot write to '/dev/full': No space left on device\n");

    const RunResult to_stdout = RunCli({"-t", "vlan {1}", "-s", "1", "-e", end}, {}, "/dev/full");
    EXPECT_EQ(to_stdout.status, 4);
    EXPECT_EQ(to_stdout.err,
              "cmdgen-cli: cannot write to standard output: No space left on device\n");
  }
  const RunResult help = RunCli({"--help"}, {}, "/dev/full");
  EXPECT_EQ(help.status, 4);
  EXPECT_EQ(help.err, "cmdgen-cli: cannot write to standard output: No space left on device\n");
}

// --count shows exactly what the same run writes, for whole and fractional
// values, numbers that change their width or their form, and every line end.
TEST_F(CliTest, CountsExactlyWhatTheRunWrites) {
  const struct {
    std::string template_text;
    std::string start;
    std::string end;
    std::vector<std::string> extra;
    std::int64_t blocks;
  } cases[] = {
      {std::string(kWindowTemplate), "1124,1", "1146", {}, 23},
      {std::string(kWindowTemplate), "1124,1", "1146", {"--lf"}, 23},
      {"vlan {1}\nport {2}\nquit\n", "1124,1", "1146", {"--eol", "crlf"}, 23},
      {"vlan {1}\r\nport {2}\r\nquit\r\n", "1124,1", "1146", {"--eol", "lf"}, 23},
      {"{1}", "-12", "12", {}, 25},
      {"{1} {1}\r", "95", "1005", {"--lf"}, 911},
      {"\r{1}\n\r", "7", "8", {}, 2},
      {"{2}", "1,9999999999990", "20", {}, 20},
      {"", "1", "1000", {}, 1000},
      {"\xD6\xD0{1}\r\n{1}", "1", "300", {"--encoding", "cp936"}, 300},
      {"{1}", "2147483640", "2147483647", {}, 8},
      {"{1}/{2}", "1124.5,0.25", "2000", {}, 877},
      {"{1}", "0.1", "100", {"--lf"}, 101},
      {"{1} {2}", "1,1e-5", "50", {"--eol", "crlf"}, 50},
      {"{1}\n", "-2.5", "99999", {"--eol", "lf"}, 100002},
      // Values whose written length changes in ways that the measure only
      // bounds: these are counted by a dry run.
      {"{1}\r", "0.3333333333333", "6000", {"--lf"}, 6001},
      {"x{2}\r\n", "1,0.1234567890123", "6000", {}, 6000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.template_text) + " " + c.start + " " + c.end + " " +
                 testing::PrintToString(c.extra));
    std::vector<std::string> arguments{"-t", c.template_text, "-s", c.start, "-e", c.end};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const RunResult written = RunCli(arguments);
    ASSERT_EQ(written.status, 0) << written.err;
    arguments.push_back("--count");
    const RunResult counted = RunCli(arguments);
    EXPECT_EQ(counted.status, 0);
    EXPECT_EQ(counted.err, "");
    EXPECT_EQ(counted.out, "blocks " + std::to_string(c.blocks) + "\nlines " +
                               std::to_string(LineBreaks(written.out)) + "\nbytes " +
                               std::to_string(written.out.size()) + "\n");
  }
}

// --values: the lines of a file fill a placeholder, one per block, and the
// columns of a table the placeholders after it; --count stays exact.
TEST_F(CliTest, FillsPlaceholdersFromLists) {
  std::string descriptions;
  std::string expected;
  for (int port = 1; port <= 48; ++port) {
    const std::string description = port % 5 == 0 ? "" : "to-sw" + std::to_string(port);
    // Lines end in CR LF, LF or a lone CR, as files from anywhere do.
    descriptions += description + (port % 3 == 0 ? "\r\n" : port % 3 == 1 ? "\n" : "\r");
    expected += "interface GigabitEthernet1/0/" + std::to_string(port) + "\n description " +
                description + "\r\n";
  }
  WriteFile(Path("descriptions.txt"), "\xEF\xBB\xBF" + descriptions);
  const std::vector<std::string> ports{
      "-t",       "interface GigabitEthernet1/0/{1}\n description {2}",
      "-s",       "1",
      "--values", "2=" + Path("descriptions.txt").string(),
      "-n",       "48"};
  const RunResult written = RunCli(ports);
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, expected);
  std::vector<std::string> count = ports;
  count.push_back("-c");
  EXPECT_EQ(RunCli(count).out, "blocks 48\nlines " + std::to_string(LineBreaks(expected)) +
                                   "\nbytes " + std::to_string(expected.size()) + "\n");

  // A table on standard input, its lines making the blocks; an empty value
  // between a CR and an LF of the template makes one line break of the two.
  const std::string table = "sw1\t10.0.0.1\tBJ\nsw2\t10.0.0.2\t\n";
  const std::vector<std::string> hosts{"-t", "hostname {1}\nlo {2}\rsite {3}\n", "--values", "1=-",
                                       "--lf"};
  const RunResult host_run = RunCli(hosts, table);
  EXPECT_EQ(host_run.status, 0) << host_run.err;
  EXPECT_EQ(host_run.out,
            "hostname sw1\nlo 10.0.0.1\rsite BJ\n\nhostname sw2\nlo 10.0.0.2\rsite \n\n");
  std::vector<std::string> host_count = hosts;
  host_count.push_back("--count");
  EXPECT_EQ(RunCli(host_count, table).out,
            "blocks 2\nlines " + std::to_string(LineBreaks(host_run.out)) + "\nbytes " +
                std::to_string(host_run.out.size()) + "\n");

  // A value holding a placeholder of a later round is completed in it; one
  // holding its own stays as it is. cp936 bytes pass as they are.
  WriteFile(Path("values.txt"), "{3}\t{2}\n\xD6\xD0\t\xCE\xC4\n");
  const RunResult ordered =
      RunCli({"-t", "{1}|{2}|{3}", "-s", ",,7", "--values", "1=" + Path("values.txt").string(),
              "--encoding", "cp936", "--lf"});
  EXPECT_EQ(ordered.status, 0) << ordered.err;
  EXPECT_EQ(ordered.out, "7|{2}|7\n\xD6\xD0|\xCE\xC4|8\n");
}

TEST_F(CliTest, RefusesListsThatCannotMakeTheRun) {
  const std::string hint = " (see 'cmdgen-cli --help')\n";
  WriteFile(Path("three.txt"), "a\nb\nc\n");
  WriteFile(Path("ragged.txt"), "a\tb\nc\n");
  WriteFile(Path("empty.txt"), "");
  const std::string three = Path("three.txt").string();
  const std::string ragged = Path("ragged.txt").string();
  WriteFile(Path("pairs.txt"), "a\tb\n");
  const std::string pairs = Path("pairs.txt").string();
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{"-s", "1", "--values", "2=" + three, "-n", "4"},
       2,
       "the list '" + three +
           "' has 3 lines, and the run needs 4; nothing is repeated unless --cycle says so (or "
           "give fewer blocks with -n)" +
           hint},
      {{"--values", "1=" + ragged},
       2,
       "line 2 of the list '" + ragged +
           "' holds 1 values separated by tabs, and line 1 holds 2; every line of a list must "
           "hold as many" +
           hint},
      {{"-s", "1,x", "--values", "2=" + three, "-n", "1"},
       2,
       "the start member 'x' for placeholder {2} does not go with --values: {2} takes its values "
       "from the list '" +
           three + "'; leave it empty (-s 1,,5)" + hint},
      // An item that says what the default says is refused too.
      {{"-s", "1", "--values", "2=" + three, "-n", "1", "--step", ",1"},
       2,
       "the --step item '1' for placeholder {2} does not go with --values: {2} takes its values "
       "from the list '" +
           three + "'; leave the item empty" + hint},
      {{"--values", "1=" + pairs, "--format", ",d"},
       2,
       "the --format item 'd' for placeholder {2} does not go with --values: {2} takes its "
       "values from the list '" +
           pairs + "'; leave the item empty" + hint},
      {{"--values", "1=" + three, "-e", "3"},
       2,
       "the end number '3' does not go with --values 1=FILE: the lines of the list '" + three +
           "' make the blocks (give -n N for another number)" + hint},
      // The lines times the every of {1} ask for more than a run makes.
      {{"--values", "1=" + three, "--every", "1000000000"},
       2,
       "the run asks for 3000000000 blocks, more than the 2147483648 that a run makes: {1} takes "
       "each of the 3 lines of the list '" +
           three + "' for the --every item '1000000000' blocks (give -n N for fewer)" + hint},
      {{"--values", "1=" + three, "--cycle", "2"},
       2,
       "the --cycle item '2' for placeholder {1} needs --blocks: without it, the run takes each "
       "line of the list '" +
           three + "' once" + hint},
      {{"--values", "2=" + three, "-n", "1"},
       2,
       "missing --start LIST: placeholder {1} takes no list, so it counts from a start number" +
           hint},
      {{"-s", "1", "--values", "3=" + three, "-n", "1"},
       2,
       "placeholder {2} has neither a start number nor a list: give its start number in "
       "--start, or its values with --values 2=FILE" +
           hint},
      {{"--values", "1=-", "--values", "2=-"},
       2,
       "standard input (\"-\") can be read only once: give files for the other lists or the "
       "template" +
           hint},
      {{"--values", "0=" + three},
       2,
       "--values takes K=FILE, a placeholder number K from 1 to 1000000 and a file, not '0=" +
           three + "'" + hint},
      {{"--values", "1=" + three, "--values", "1=" + three},
       2,
       "the --values list '1=" + three +
           "' fills placeholder {1}, which an earlier --values list fills too" + hint},
      {{"--values", "1=" + Path("missing.txt").string()},
       3,
       "cannot open '" + Path("missing.txt").string() + "': No such file or directory\n"},
      {{"--values", "1=" + Path("empty.txt").string()},
       1,
       "no block to write: the list '" + Path("empty.txt").string() +
           "' of placeholder {1} holds no line\n"},
  };
  const std::filesystem::path existing = Path("existing.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    WriteFile(existing, "earlier output");
    std::vector<std::string> arguments{"-t", "{1} {2}", "-o", existing.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const RunResult run = RunCli(arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cmdgen-cli: " + c.message);
    EXPECT_EQ(ReadFile(existing), "earlier output");
  }
}

// --eol takes the template as an editor saved it: its final line break goes,
// and every line end comes out in one style. The CR LF form gives the
// window's bytes.
TEST_F(CliTest, EolTurnsAnEditorsFileIntoCleanLineEnds) {
  const struct {
    std::string_view file;
    std::string_view style;
    std::string expected;
  } cases[] = {
      {"vlan {1}\nport Ethernet0/0/{2}\nquit\n", "crlf", WindowExample("\r\n")},
      {"vlan {1}\nport Ethernet0/0/{2}\nquit\n", "lf", WindowExample("\n", "\n")},
      {"vlan {1}\r\nport Ethernet0/0/{2}\r\nquit\r\n", "lf", WindowExample("\n", "\n")},
      {"vlan {1}\r\nport Ethernet0/0/{2}\r\nquit\r\n", "CRLF", WindowExample("\r\n")},
      {"vlan {1}\rport Ethernet0/0/{2}\r\nquit\n", "crlf", WindowExample("\r\n")},
      {"vlan {1}\nport Ethernet0/0/{2}\nquit", "crlf", WindowExample("\r\n")},
      // Only the one final line break goes: an empty last line stays.
      {"vlan {1}\nport Ethernet0/0/{2}\nquit\n\n", "lf", WindowExample("\n\n", "\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file) + " " + std::string(c.style));
    WriteFile(Path("vlan.txt"), c.file);
    for (const std::vector<std::string>& source :
         {std::vector<std::string>{"-f", Path("vlan.txt").string()},
          std::vector<std::string>{"-f", "-"},
          std::vector<std::string>{"-t", std::string(c.file)}}) {
      std::vector<std::string> arguments = source;
      for (const char* argument : {"-s", "1124,1", "-e", "1146", "--eol"}) {
        arguments.push_back(argument);
      }
      arguments.push_back(std::string(c.style));
      const RunResult run = RunCli(arguments, c.file);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out, c.expected);
      EXPECT_EQ(run.err, "");
    }
  }
}

// A small file system that a run fills up: mounted over a folder of the test,
// or the test is skipped where mounting is not permitted (not root, or no
// mount privilege in a container).
class FullDiskTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    small_ = Path("small");
    std::filesystem::create_directory(small_);
    if (::mount("tmpfs", small_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a 1 MiB tmpfs on " << small_ << ": " << std::strerror(errno)
                   << " (these tests need root)";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) {
      EXPECT_EQ(::umount2(small_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }
    CliTest::TearDown();
  }

  std::filesystem::path small_;
  bool mounted_ = false;
};

// A run that fills the disk leaves every file as it was: the template that it
// was also told to write, an existing configuration, and no new or temporary
// file.
TEST_F(FullDiskTest, LeavesEveryFileAsItWas) {
  const std::filesystem::path template_file = small_ / "vlan.txt";
  const std::filesystem::path config = small_ / "switch.cfg";
  WriteFile(template_file, kWindowTemplate);
  std::string config_bytes;
  for (int i = 0; config_bytes.size() < 900000; ++i) {
    config_bytes += "interface GigabitEthernet0/0/" + std::to_string(i % 48) + "\n";
  }
  config_bytes.resize(900000);
  WriteFile(config, config_bytes);
  const struct {
    std::filesystem::path output;
    std::string_view outcome;
  } cases[] = {
      {template_file, "the file is unchanged"},
      {config, "the file is unchanged"},
      {small_ / "new.cfg", "no file was made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output.string());
    const RunResult run = RunCli(
        {"-f", template_file.string(), "-s", "1124,1", "-e", "40000", "-o", c.output.string()});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cmdgen-cli: cannot write to '" + c.output.string() +
                           "': No space left on device; " + std::string(c.outcome) + "\n");
    EXPECT_EQ(ReadFile(template_file), kWindowTemplate);
    EXPECT_EQ(ReadFile(config), config_bytes);
    EXPECT_EQ(ListFolder(small_), (std::vector<std::string>{"switch.cfg", "vlan.txt"}));
  }
}

// SIGINT, SIGTERM and SIGHUP in the middle of a run: the temporary file goes,
// the output file and an in-place template stay byte for byte, and the
// process ends by the signal, as the shell expects.
TEST_F(CliTest, LeavesTheOutputAsItWasWhenStoppedBySignal) {
  const std::filesystem::path template_file = Path("vlan.txt");
  const std::filesystem::path config = Path("switch.cfg");
  WriteFile(template_file, kWindowTemplate);
  const std::string config_bytes(900000, 'c');
  WriteFile(config, config_bytes);
  // Windows has Ctrl+C, which Wine delivers for SIGINT; SIGTERM and SIGHUP
  // have no counterpart there: Wine ends the process as Windows ends one
  // that is killed, with no chance to clean up.
  std::vector<int> signals{SIGINT};
  if (!TestingWindowsTool()) signals.insert(signals.end(), {SIGTERM, SIGHUP});
  for (const int signal_number : signals) {
    for (const std::filesystem::path& output : {template_file, config}) {
      SCOPED_TRACE(std::string(strsignal(signal_number)) + " " + output.string());
      // 2^31 blocks, about 100 GB: only the signal ends this run in time.
      const pid_t pid = Start(CliPath(), {"-f", template_file.string(), "-s", "1,1", "-e",
                                          "2147483647", "-o", output.string()});
      ASSERT_GT(pid, 0);
      // Wait until the temporary file holds a few megabytes.
      std::string prefix = output.filename().string();
      prefix.insert(prefix.begin(), '.');
      prefix += '.';
      const bool writing = WaitUntil([&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
          std::error_code error;
          if (entry.path().filename().string().starts_with(prefix) &&
              entry.file_size(error) > (std::uintmax_t{4} << 20)) {
            return true;
          }
        }
        return false;
      });
      EXPECT_TRUE(writing) << "no temporary file grew";
      ASSERT_EQ(::kill(pid, signal_number), 0);
      // Should the signal not stop it, stop the run before it fills the disk.
      const bool ended = WaitUntil([pid] {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid;
      });
      if (!ended) ::kill(pid, SIGKILL);
      const RunResult run = Finish(pid);
      EXPECT_TRUE(ended) << "the run went on after the signal";
      EXPECT_EQ(run.status, 128 + signal_number);
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(ReadFile(template_file), kWindowTemplate);
      EXPECT_EQ(ReadFile(config), config_bytes);
      EXPECT_EQ(ListFolder(dir_),
                (std::vector<std::string>{"stderr", "stdin", "stdout", "switch.cfg", "vlan.txt"}));
    }
  }
}

// Opening a named pipe waits for a reader; a signal ends the wait the same
// way, and the pipe stays.
TEST_F(CliTest, EndsBySignalWhileWaitingForAPipesReader) {
  const std::filesystem::path fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = Start(CliPath(), {"-t", "x", "-s", "1", "-e", "2", "-o", fifo.string()});
  ASSERT_GT(pid, 0);
  // The signal must come once the handler is in place and open() blocks:
  // wait until the process catches SIGTERM and sleeps.
  const std::string proc_status = "/proc/" + std::to_string(pid) + "/status";
  const bool waiting = WaitUntil([&] {
    const std::string status = ReadFile(proc_status);
    const std::size_t caught = status.find("\nSigCgt:\t");
    return caught != std::string::npos && status.find("\nState:\tS") != std::string::npos &&
           (std::stoull(status.substr(caught + 9, 16), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
  });
  EXPECT_TRUE(waiting) << "the run never waited for the pipe's reader with SIGTERM caught";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  const RunResult run = Finish(pid);
  EXPECT_EQ(run.status, 128 + SIGTERM);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A file size limit (ulimit -f) ends the run with status 4 and one line, to a
// file (left as it was) and to standard output alike.
TEST_F(CliTest, ReportsAFileSizeLimitInOneLine) {
  const std::filesystem::path out = Path("out.txt");
  WriteFile(out, "earlier output");
  const std::string limited = "ulimit -f 64 && exec \"$@\"";
  const RunResult to_file = Spawn("/bin/sh", {"-c", limited, "sh", CliPath(), "-t", "vlan {1}",
                                              "-s", "1", "-e", "100000", "-o", out.string()});
  EXPECT_EQ(to_file.status, 4);
  EXPECT_EQ(to_file.err, "cmdgen-cli: cannot write to '" + out.string() +
                             "': File too large; the file is unchanged\n");
  EXPECT_EQ(ReadFile(out), "earlier output");
  const RunResult to_stdout = Spawn(
      "/bin/sh", {"-c", limited, "sh", CliPath(), "-t", "vlan {1}", "-s", "1", "-e", "100000"});
  EXPECT_EQ(to_stdout.status, 4);
  EXPECT_EQ(to_stdout.err, "cmdgen-cli: cannot write to standard output: File too large\n");
  EXPECT_EQ(ListFolder(dir_), (std::vector<std::string>{"out.txt", "stderr", "stdin", "stdout"}));
}

// The run would take minutes if a closed pipe did not end it.
TEST_F(CliTest, EndsQuietlyWhenTheReaderClosesThePipe) {
  const RunResult run =
      Spawn("/bin/sh",
            {"-c", "{ \"$0\" -t 'vlan {1}' -s 1 -e 2000000000; echo \"$?\" >\"$1\"; } | head -n 2",
             CliPath(), Path("status").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "vlan 1\r\nvlan 2\r\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(Path("status")), "0\n");
}

TEST_F(CliTest, ShowsHelpAndVersion) {
  for (const std::string option : {"-h", "--help"}) {
    const RunResult run = RunCli({"-t", "x", option, "--bogus"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: cmdgen-cli ")) << run.out;
    for (const std::string_view status :
         {"  1  ", "  2  ", "  3  ", "  4  ", "  128+N  ", "--eol", "--count"}) {
      EXPECT_NE(run.out.find(status), std::string::npos) << status;
    }
    EXPECT_EQ(run.err, "");
  }
  const RunResult run = RunCli({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "cmdgen-cli " CMDGEN_VERSION "\n");
}

TEST_F(CliTest, RejectsBadUseWithOneLineAndItsStatus) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string_view message;
  } cases[] = {
      {{"--bogus", "-t", "x", "-s", "1", "-e", "1"}, 2, "unknown option '--bogus'"},
      {{"--templ=x", "-s", "1", "-e", "1"}, 2, "unknown option '--templ'"},
      {{"-x"}, 2, "unknown option '-x'"},
      {{"-cx"}, 2, "unknown option '-x' in '-cx'"},
      {{"-t", "x", "-s", "1", "-e"}, 2, "option '-e' needs a value"},
      {{"-t", "x", "-e", "1", "--start"}, 2, "option '--start' needs a value"},
      {{"-t", "x", "-s", "1", "-e", "1", "--lf=yes"}, 2, "option '--lf' takes no value"},
      {{"-t", "x", "-s", "1", "-e", "1", "extra"}, 2, "unexpected argument 'extra'"},
      {{"-t", "x", "-s", "1", "-e", "1", "--", "-t"}, 2, "unexpected argument '-t'"},
      {{"-t", "x", "-f", "y", "-s", "1", "-e", "1"},
       2,
       "give either --template or --template-file, not both"},
      {{"-s", "1", "-e", "1"}, 2, "no template: give --template TEXT or --template-file FILE"},
      {{"-t", "x", "-e", "1"}, 2, "missing --start LIST"},
      {{"-t", "x", "-s", "1"}, 2, "missing --end NUMBER (or --blocks N)"},
      {{"-t", "x", "-s", "1", "-e", "1", "--lf", "--eol", "crlf"},
       2,
       "give either --lf or --eol, not both"},
      {{"-t", "x", "-s", "1", "-e", "1", "--eol", "dos"},
       2,
       "unknown line end 'dos' for --eol (use lf or crlf)"},
      // Quoted texts have their control characters escaped: one line each.
      {{"--a\rb\x1b[2J", "-t", "x"}, 2, "unknown option '--a\\rb\\x1B[2J'"},
      {{"-t", "x", "-s", "1", "-e", "1", "--encoding", "x\ty\n"},
       2,
       "unknown encoding 'x\\ty\\n' for --encoding (use utf-8 or cp936)"},
      {{"-f", "/nonexistent-cmdgen/a\nb\x1b[31m\xC2\x9B'\\.txt", "-s", "1", "-e", "1"},
       3,
       "cannot open '/nonexistent-cmdgen/a\\nb\\x1B[31m\\xC2\\x9B\\'\\\\.txt': No such file or "
       "directory"},
      {{"-t", "x", "-s", "1", "-e", "1", "-o", "/nonexistent-cmdgen/\x7f\x01"},
       4,
       "cannot open '/nonexistent-cmdgen/\\x7F\\x01' for writing: No such file or directory"},
      {{"-t", "x", "-s", "1", "-e", "1", "-o", "/"},
       4,
       "cannot open '/' for writing: Is a directory"},
      {{"-t", "x", "-s", "1", "-e", "1", "--encoding", "latin1"},
       2,
       "unknown encoding 'latin1' for --encoding (use utf-8 or cp936)"},
      {{"-f", "/nonexistent-cmdgen/t.txt", "-s", "1", "-e", "1"},
       3,
       "cannot open '/nonexistent-cmdgen/t.txt': No such file or directory"},
      // Windows opens no folder, where Linux opens it and fails to read it.
      {{"-f", "/", "-s", "1", "-e", "1"},
       3,
       TestingWindowsTool() ? "cannot open '/': Is a directory"
                            : "cannot read '/': Is a directory"},
      {{"-t", "x", "-s", "1", "-e", "1", "-o", "/nonexistent-cmdgen/out.txt"},
       4,
       "cannot open '/nonexistent-cmdgen/out.txt' for writing: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const RunResult run = RunCli(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    const std::string hint = c.status == 2 ? " (see 'cmdgen-cli --help')" : "";
    EXPECT_EQ(run.err, "cmdgen-cli: " + std::string(c.message) + hint + "\n");
  }
}

// The run options, written out plainly: the reference that the tool's output
// is held against. Templates hold plain text and placeholders "{k}" alone.
struct Format {
  std::size_t width = 0;
  int base = 10;  // 10, 16 (lower case) or -16 (upper case)
};

struct Reference {
  std::string template_text;
  std::vector<double> starts;
  std::vector<double> steps;
  std::vector<Format> formats;
  std::optional<double> end;
  std::optional<std::int64_t> blocks;

  double Step(std::size_t k) const { return k < steps.size() ? steps[k] : 1.0; }

  std::int64_t Blocks() const {
    if (blocks) return *blocks;
    const double first = LowBits32(TruncateToInteger(starts[0]));
    const double last = LowBits32(TruncateToInteger(*end));
    const double s = Step(0);
    double count = 0;
    if (s > 0 && last >= first) count = std::floor((last - first) / s) + 1;
    if (s < 0 && last <= first) count = std::floor((first - last) / -s) + 1;
    return static_cast<std::int64_t>(std::fmin(count, 2147483648.0));
  }

  std::string Value(std::size_t k, std::int64_t j) const {
    const double value = starts[k] + static_cast<double>(j) * Step(k);
    const Format format = k < formats.size() ? formats[k] : Format{};
    std::string text;
    if (format.base == 10) {
      text = NumberToText(value);
    } else {
      std::uint64_t magnitude = static_cast<std::uint64_t>(std::fabs(value));
      const char* digits = format.base > 0 ? "0123456789abcdef" : "0123456789ABCDEF";
      do {
        text.insert(text.begin(), digits[magnitude % 16]);
        magnitude /= 16;
      } while (magnitude != 0);
      if (value < 0) text.insert(text.begin(), '-');
    }
    // The sign does not count towards the width.
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    if (text.size() - sign < format.width) {
      text.insert(sign, format.width - (text.size() - sign), '0');
    }
    return text;
  }

  std::string Output() const {
    std::string out;
    for (std::int64_t j = 0; j < Blocks(); ++j) {
      for (std::size_t i = 0; i < template_text.size(); ++i) {
        const std::size_t close = template_text.find('}', i);
        if (template_text[i] == '{' && close != std::string::npos) {
          const std::size_t k = std::stoul(template_text.substr(i + 1, close - i - 1)) - 1;
          if (k < starts.size()) {
            out += Value(k, j);
            i = close;
            continue;
          }
        }
        out += template_text[i];
      }
      out += '\n';
    }
    return out;
  }
};

std::string ListText(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ',';
    text += items[i];
  }
  return text;
}

// The exact rules of --step, --format and -n, case by case: the tool's bytes
// and its --count against the reference, and against the text that the
// documents give.
TEST_F(CliTest, StepsFormatsAndBlockCountsFollowTheirRules) {
  const struct {
    std::vector<std::string> arguments;
    std::string_view out;
  } cases[] = {
      {{"-t", "vlan {1}", "-s", "100", "--step", "10", "-e", "130"},
       "vlan 100\nvlan 110\nvlan 120\nvlan 130\n"},
      {{"-t", "{1}", "-s", "5", "--step", "-1", "-e", "3"}, "5\n4\n3\n"},
      {{"-t", "{1}", "-s", "1", "--step", "0.5", "-e", "3"}, "1\n1.5\n2\n2.5\n3\n"},
      // floor(1 / 0.3) + 1: the division in doubles.
      {{"-t", "{1}", "-s", "1", "--step", "0.3", "-e", "2"}, "1\n1.3\n1.6\n1.9\n"},
      // The bounds are cut (first 1, last 2), the values not.
      {{"-t", "{1}", "-s", "1.75", "--step", "0.5", "-e", "2.9"}, "1.75\n2.25\n2.75\n"},
      // 0.1 + 2 * 0.1 is 0.30000000000000004, written in 13 digits.
      {{"-t", "{1}", "-s", "0.1", "--step", "0.1", "-e", "0.9"}, "0.1\n"},
      {{"-t", "{1}/{2}", "-s", "1,10", "--step", ",-2.5", "-e", "3"}, "1/10\n2/7.5\n3/5\n"},
      {{"-t", "{1} {2}", "-s", "1,7", "--step", "1,0", "-n", "3"}, "1 7\n2 7\n3 7\n"},
      {{"-t", "{1}", "-s", "-7", "--format", "03d", "-n", "1"}, "-007\n"},
      {{"-t", "{1}", "-s", "1.5", "--format", "05d", "-n", "1"}, "001.5\n"},
      {{"-t", "{1}", "-s", "1e13", "--format", "08d", "-n", "1"}, "001e+013\n"},
      {{"-t", "{1}", "-s", "12345", "--format", "03d", "-n", "1"}, "12345\n"},
      {{"-t", "{1}", "-s", "1e400", "--format", "08d", "-n", "1"}, "001.#INF\n"},
      {{"-t", "2001:db8::{1}", "-s", "9", "-e", "11", "--format", "x"},
       "2001:db8::9\n2001:db8::a\n2001:db8::b\n"},
      {{"-t", "{1} {2}", "-s", "254,-255", "--format", "04X,x", "-n", "2"}, "00FE -ff\n00FF -fe\n"},
      {{"-t", "{1}", "-s", "-255", "--format", "05x", "-n", "1"}, "-000ff\n"},
      {{"-t", "{1}", "-s", "18446744073709549568", "--format", "x", "-n", "1"},
       "fffffffffffff800\n"},
      {{"-t", "{1}", "-s", "-18446744073709549568", "--format", "X", "-n", "1"},
       "-FFFFFFFFFFFFF800\n"},
      {{"-t", "{1}", "-s", "0", "--step", "16", "--format", "02x", "-n", "3"}, "00\n10\n20\n"},
      // An item beyond the start list has no placeholder to act on.
      {{"-t", "{1}{2}", "-s", "1", "--step", "1,5", "--format", "d,03X", "-e", "2"},
       "1{2}\n2{2}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--lf");
    const RunResult run = RunCli(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    arguments.push_back("--count");
    const RunResult counted = RunCli(arguments);
    EXPECT_EQ(counted.out, "blocks " + std::to_string(LineBreaks(run.out)) + "\nlines " +
                               std::to_string(LineBreaks(run.out)) + "\nbytes " +
                               std::to_string(run.out.size()) + "\n");
  }
}

// Options that cannot make a run are usage errors before anything is made:
// an output file named too stays as it was.
TEST_F(CliTest, RefusesOptionsThatCannotMakeARun) {
  const std::string hint = " (see 'cmdgen-cli --help')\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } cases[] = {
      {{"-s", "1", "--step", "0", "-e", "5"},
       2,
       "the --step item '0' for placeholder {1} is 0, so its values never reach the end number "
       "'5'" +
           hint},
      {{"-s", "1,1", "--step", "1,1e400", "-e", "5"},
       2,
       "the --step item '1e400' for placeholder {2} is too large for a number (it reads as "
       "infinity)" +
           hint},
      {{"-s", "1.5", "--format", "x", "-e", "5"},
       2,
       "the start '1.5' of placeholder {1} reads as 1.5, which has a fraction, and --format 'x' "
       "writes whole numbers only" +
           hint},
      {{"-s", "1,2", "--step", "1,0.5", "--format", "d,X", "-e", "5"},
       2,
       "the --step item '0.5' for placeholder {2} has a fraction, and --format 'X' writes whole "
       "numbers only" +
           hint},
      // 2^64 - 1 reads as the double 2^64.
      {{"-s", "18446744073709551615", "--format", "x", "-n", "1"},
       2,
       "the start '18446744073709551615' of placeholder {1} reads as 18446744073709551616, "
       "beyond what --format 'x' writes: whole numbers from -18446744073709549568 to "
       "18446744073709549568" +
           hint},
      {{"-s", "1,18446744073709549568", "--step", "1,4096", "--format", ",x", "-e", "2"},
       2,
       "the values of placeholder {2} reach 18446744073709551616, from the start "
       "'18446744073709549568' by the --step item '4096', beyond what --format 'x' writes: whole "
       "numbers from -18446744073709549568 to 18446744073709549568" +
           hint},
      // More blocks than a run makes, asked for by an address range or by
      // --every: refused, where the count used to stop short without a word.
      {{"-s", "0.0.0.0", "-e", "255.255.255.255", "--format", "ip4", "-c"},
       2,
       "the run asks for 4294967296 blocks, more than the 2147483648 that a run makes: {1} runs "
       "from the start '0.0.0.0' to the end number '255.255.255.255'" +
           hint},
      {{"-s", "1", "-e", "100", "--every", "30000000"},
       2,
       "the run asks for 3000000000 blocks, more than the 2147483648 that a run makes: {1} runs "
       "from the start '1' to the end number '100', each value for the --every item '30000000' "
       "blocks" +
           hint},
      {{"-s", "1", "-e", "1", "-o", ""},
       2,
       "--output '' names no file: give a path, or \"-\" for standard output" + hint},
      {{"-s", "1", "-n", "0"}, 1, "no block to write: --blocks is 0\n"},
      {{"-s", "5", "--step", "-1", "-e", "9"},
       1,
       "no block to write: the end number '9' reads as 9, above the first start number '5', "
       "which reads as 5, and the step of {1} is -1\n"},
      {{"-s", "5.5x", "--step", "0.5", "-e", "4"},
       1,
       "no block to write: the end number '4' reads as 4, below the first start number '5.5x', "
       "which reads as 5\n"},
  };
  const std::filesystem::path existing = Path("existing.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    WriteFile(existing, "earlier output");
    std::vector<std::string> arguments{"-t", "{1} {2}", "-o", existing.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const RunResult run = RunCli(arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cmdgen-cli: " + c.message);
    EXPECT_EQ(ReadFile(existing), "earlier output");
  }
}

// Seeded random runs against the reference: starts, steps (counting down
// too), widths and hexadecimal, an end number or a block count, and --count.
TEST_F(CliTest, RandomRunsMatchThePlainReference) {
  std::mt19937 random(20261213);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::vector<std::string> pieces{"vlan ", "{1}", "{2}", "{3}", "\r\n", "/", "{1}"};
  const std::vector<std::string> fractional_steps{"0.5", "0.25", "-0.5", "1.5", "0.1"};
  const std::vector<std::string> widths{"", "d", "02", "03", "05"};
  for (int round = 0; round < 150; ++round) {
    Reference reference;
    std::vector<std::string> starts;
    std::vector<std::string> steps;
    std::vector<std::string> formats;
    const int placeholders = pick(1, 3);
    for (int i = 0; i < pick(1, 6); ++i) {
      reference.template_text += pieces[static_cast<std::size_t>(pick(0, 6))];
    }
    for (int k = 0; k < placeholders; ++k) {
      const bool whole = pick(0, 2) != 0;
      const int start = pick(-300, 300);
      starts.push_back(std::to_string(start) + (whole ? "" : ".25"));
      reference.starts.push_back(start + (whole ? 0.0 : (start < 0 ? -0.25 : 0.25)));
      std::string step = std::to_string(pick(1, 12) * (pick(0, 1) == 0 ? 1 : -1));
      if (!whole || pick(0, 3) == 0) step = fractional_steps[static_cast<std::size_t>(pick(0, 4))];
      if (k > 0 && pick(0, 5) == 0) step = "0";
      steps.push_back(step);
      reference.steps.push_back(TextToNumber(step));
      const bool hex = whole && step.find('.') == std::string::npos && pick(0, 1) == 0;
      std::string width = widths[static_cast<std::size_t>(pick(0, 4))];
      Format format{width.empty() || width == "d" ? 0 : std::stoul(width), 10};
      if (hex) {
        format.base = pick(0, 1) == 0 ? 16 : -16;
        width = (width == "d" ? "" : width) + (format.base > 0 ? "x" : "X");
      } else if (!width.empty() && width != "d") {
        width += "d";
      }
      formats.push_back(width);
      reference.formats.push_back(format);
    }
    std::vector<std::string> arguments{
        "-t",       reference.template_text, "-s",  ListText(starts), "--step", ListText(steps),
        "--format", ListText(formats),       "--lf"};
    if (pick(0, 1) == 0) {
      reference.blocks = pick(1, 40);
      arguments.insert(arguments.end(), {"-n", std::to_string(*reference.blocks)});
    } else {
      const double end = std::trunc(reference.starts[0]) + pick(-40, 40);
      reference.end = end;
      arguments.insert(arguments.end(), {"-e", NumberToText(end)});
    }
    SCOPED_TRACE(testing::PrintToString(arguments));
    const std::string expected = reference.Output();
    const RunResult run = RunCli(arguments);
    if (expected.empty() && reference.Blocks() == 0) {
      EXPECT_EQ(run.status, 1) << run.err;
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    arguments.push_back("--count");
    const RunResult counted = RunCli(arguments);
    EXPECT_EQ(counted.out, "blocks " + std::to_string(reference.Blocks()) + "\nlines " +
                               std::to_string(LineBreaks(expected)) + "\nbytes " +
                               std::to_string(expected.size()) + "\n");
  }
}

// The two runs that the request for these options named.
TEST_F(CliTest, WritesSwitchPortsAndIpv6AddressesWithTheNewOptions) {
  const RunResult ports = RunCli({"-t", "interface Gi1/0/{1}\r\n port default vlan {2}", "-s",
                                  "1,100", "--step", "1,10", "--format", "02d", "-n", "48"});
  ASSERT_EQ(ports.status, 0) << ports.err;
  std::string expected;
  for (int i = 1; i <= 48; ++i) {
    expected += "interface Gi1/0/" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                "\r\n port default vlan " + std::to_string(100 + 10 * (i - 1)) + "\r\n";
  }
  EXPECT_EQ(ports.out, expected);
  const RunResult counted =
      RunCli({"-t", "interface Gi1/0/{1}\r\n port default vlan {2}", "-s", "1,100", "--step",
              "1,10", "--format", "02d", "-n", "48", "--count"});
  EXPECT_EQ(counted.out, "blocks 48\nlines 96\nbytes " + std::to_string(expected.size()) + "\n");
}

// Short options bundle as getopt bundles them.
TEST_F(CliTest, TakesBundledShortOptions) {
  const RunResult counted = RunCli({"-ct", "x", "-s", "1", "-e", "2"});
  EXPECT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(counted.out, "blocks 2\nlines 2\nbytes 6\n");
  const RunResult written = RunCli({"-tx{1}", "-s1", "-n2"});
  EXPECT_EQ(written.out, "x1\r\nx2\r\n");
}

// --eol drops a byte order mark at the start; without it the template is
// taken byte for byte, as the window takes it.
TEST_F(CliTest, EolDropsAByteOrderMark) {
  WriteFile(Path("bom.txt"), "\xEF\xBB\xBFvlan {1}\nquit\n");
  const RunResult normalized =
      RunCli({"-f", Path("bom.txt").string(), "-s", "1", "-e", "2", "--eol", "lf"});
  EXPECT_EQ(normalized.out, "vlan 1\nquit\nvlan 2\nquit\n");
  const RunResult counted =
      RunCli({"-f", Path("bom.txt").string(), "-s", "1", "-e", "2", "--eol", "lf", "-c"});
  EXPECT_EQ(counted.out, "blocks 2\nlines 4\nbytes 24\n");
  const RunResult raw = RunCli({"-f", Path("bom.txt").string(), "-s", "1", "-e", "2", "--lf"});
  EXPECT_EQ(raw.out, "\xEF\xBB\xBFvlan 1\nquit\n\n\xEF\xBB\xBFvlan 2\nquit\n\n");
  EXPECT_EQ(raw.err, "");
}

// A template file beyond 256 MiB is refused by its size, without reading it.
TEST_F(CliTest, RefusesAnOversizedTemplateFileUnread) {
  const std::filesystem::path big = Path("big.txt");
  WriteFile(big, "");
  std::filesystem::resize_file(big, std::uintmax_t{300} << 20);
  const RunResult run = RunCli({"-f", big.string(), "-s", "1", "-e", "2"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "cmdgen-cli: cannot read '" + big.string() +
                         "': it holds 314572800 bytes, and a template may hold at most 256 MiB\n");
  // Reading it would take at least the 256 MiB before the limit.
  EXPECT_LT(run.peak_kib, 128 * 1024);
}

// A long value is quoted by its ends and its size, not echoed whole.
TEST_F(CliTest, QuotesALongValueByItsEnds) {
  const std::string value = std::string(100 * 1024, 'u') + "8";
  const RunResult run = RunCli({"-t", "x", "-s", "1", "-e", "1", "--encoding", value});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "cmdgen-cli: unknown encoding '" + std::string(32, 'u') + "..." +
                         std::string(31, 'u') +
                         "8' (102401 bytes) for --encoding (use utf-8 or cp936)" +
                         " (see 'cmdgen-cli --help')\n");
}

// Where the new file cannot be made, the message names the folder; for an
// existing file it says why the folder matters.
TEST_F(CliTest, NamesTheFolderThatRefusesTheNewFile) {
  const RunResult fresh = RunCli({"-t", "x", "-s", "1", "-e", "1", "-o", "/sys/vlan.cfg"});
  EXPECT_EQ(fresh.status, 4);
  EXPECT_EQ(fresh.err,
            "cmdgen-cli: cannot make a new file in the folder '/sys' for '/sys/vlan.cfg': "
            "Permission denied\n");

  // A file the user may write in a folder that the user may not: root may
  // write anywhere, so the run then drops to an unprivileged user.
  const std::filesystem::path folder = Path("locked");
  std::filesystem::create_directory(folder);
  const std::filesystem::path config = folder / "switch.cfg";
  WriteFile(config, "earlier output");
  std::string program = CliPath();
  std::vector<std::string> arguments{"-t", "x", "-s", "1", "-e", "1", "-o", config.string()};
  if (::geteuid() == 0) {
    program = "/usr/bin/setpriv";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "no setpriv to drop root";
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chown(config.c_str(), 65534, 65534), 0);
    arguments.insert(arguments.begin(),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", CliPath()});
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const RunResult run = Spawn(program, arguments);
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err, "cmdgen-cli: cannot make a new file in the folder '" + folder.string() +
                         "' for '" + config.string() +
                         "': Permission denied (-o replaces a file through a new file in its "
                         "folder; to write it in place, redirect standard output to it)\n");
  EXPECT_EQ(ReadFile(config), "earlier output");
}

// A terminal for standard error: the test holds both ends, so that what the
// run wrote stays readable after it ends.
class Terminal {
 public:
  Terminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~Terminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return slave_ >= 0; }
  const std::string& path() const { return path_; }

  // What has arrived, waiting up to `timeout` for the first byte or for
  // `until` to appear.
  std::string Read(std::chrono::milliseconds timeout, std::string_view until = {}) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      pollfd ready{master_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (::poll(&ready, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) break;
      char chunk[4096];
      const ssize_t count = ::read(master_, chunk, sizeof chunk);
      if (count <= 0) break;
      text_.append(chunk, static_cast<std::size_t>(count));
      if (!until.empty() && text_.find(until) != std::string::npos) break;
    }
    return text_;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  std::string text_;
};

// A template file with LF line ends or a byte order mark, given without the
// option that it wants, earns a note, on a terminal only.
TEST_F(CliTest, NotesAnEditorsFileOnATerminalOnly) {
  WriteFile(Path("vlan.txt"), "\xEF\xBB\xBFvlan {1}\nquit\n");
  const std::string name = "'" + Path("vlan.txt").string() + "'";
  const std::string bom = "cmdgen-cli: note: " + name +
                          " begins with a byte order mark, which every block repeats; "
                          "--eol crlf or --eol lf drops it\r\n";
  const std::string lf = "cmdgen-cli: note: " + name +
                         " has LF line ends, and each block ends with CR LF; for a file from "
                         "an editor give --eol crlf or --eol lf\r\n";
  const struct {
    std::vector<std::string> extra;
    std::string notes;
  } cases[] = {{{}, bom + lf}, {{"--lf"}, bom}, {{"--eol", "crlf"}, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.extra));
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    std::vector<std::string> arguments{"-f", Path("vlan.txt").string(), "-s", "1", "-e", "2"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const RunResult run = Finish(Start(CliPath(), arguments, {}, {}, terminal.path()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(terminal.Read(std::chrono::milliseconds(200)), c.notes);
    // Not a terminal: nothing new for scripts.
    const RunResult script = RunCli(arguments);
    EXPECT_EQ(script.out, run.out);
    EXPECT_EQ(script.err, "");
  }
}

// Where the bytes follow the window's rule but the user most likely meant
// something else, a note on a terminal says so: a full-width comma, as a
// Chinese input method types it, in UTF-8 and in cp936; an address given to a
// placeholder not written as one; a placeholder without a start member. The
// run is the same, and scripts see nothing.
TEST_F(CliTest, NotesWhatTheUserMostLikelyMeantOnATerminalOnly) {
  const std::string note = "cmdgen-cli: note: ";
  // Values from a list are taken as they are, addresses too, and a listed
  // placeholder needs no start member.
  WriteFile(Path("names.txt"), "10.0.0.1\tcore\n10.0.0.2\tedge\n");
  const std::string names = Path("names.txt").string();
  const struct {
    std::vector<std::string> arguments;
    std::string notes;
  } cases[] = {
      {{"-t", "vlan {1}", "-s",
        "1124\xEF\xBC\x8C"
        "1",
        "-e", "1125"},
       note + "the start list '1124\xEF\xBC\x8C"
              "1' holds a full-width comma (U+FF0C), which "
              "does not separate start numbers; only \",\" does\r\n"},
      {{"-t", "vlan {1}", "-s",
        "1124\xA3\xAC"
        "1",
        "-e", "1125", "--encoding", "cp936"},
       note + "the start list '1124\xA3\xAC"
              "1' holds a full-width comma (U+FF0C), which does "
              "not separate start numbers; only \",\" does\r\n"},
      // In UTF-8 the cp936 bytes are no comma, and in cp936 bytes A3 AC that
      // straddle two characters are none either.
      {{"-t", "vlan {1}", "-s",
        "1124\xA3\xAC"
        "1",
        "-e", "1125"},
       ""},
      {{"-t", "vlan {1}", "-s",
        "1\xB0\xA3\xAC"
        "1",
        "-e", "1", "--encoding", "cp936"},
       ""},
      {{"-t", "vlan {1} {2}", "-s",
        "1124\xEF\xBC\x8C"
        "1",
        "-e", "1125"},
       note +
           "the start list '1124\xEF\xBC\x8C"
           "1' holds a full-width comma (U+FF0C), which "
           "does not separate start numbers; only \",\" does\r\n" +
           note +
           "the template holds {2}, but the start list '1124\xEF\xBC\x8C"
           "1' has 1 start "
           "number, so it stays as written in every block\r\n"},
      {{"-t", "ip address {1}", "-s", "10.0.0.1", "-n", "1"},
       note + "the start '10.0.0.1' of {1} reads as 10: --format ip4 writes addresses\r\n"},
      // One format item for two addresses.
      {{"-t", "peer {2}", "-s", "10.0.0.1,10.0.0.2", "--format", "ip4", "--step", "4,4", "-n", "2"},
       note + "the start '10.0.0.2' of {2} reads as 10: --format ip4 writes addresses\r\n"},
      {{"-t", "{1}", "-s", "001a.2b3c.4dfe", "--format", "x", "-n", "1"},
       note + "the start '001a.2b3c.4dfe' of {1} reads as 1: --format mac writes MAC "
              "addresses\r\n"},
      {{"-t", "{1}", "-s", "1", "-e", "10.0.0.3"},
       note + "the end '10.0.0.3' of {1} reads as 10: --format ip4 writes addresses\r\n"},
      {{"-t", "{1} {3} {4} {3}", "-s", "1,2", "-e", "1"},
       note + "the template holds {3} and {4}, but the start list '1,2' has 2 start numbers, so "
              "they stay as written in every block\r\n"},
      // An address where an address is written, a member without a
      // placeholder, and {0} or {01}, which no start list reaches: nothing.
      {{"-t", "{1} {0} {01}", "-s", "10.0.0.1,10.0.0.2", "--format", "ip4", "-n", "2"}, ""},
      {{"-t", "{1} {2}", "--values", "1=" + names}, ""},
      {{"-t", "{1} {2} {3} {4}", "-s", "1", "--values", "2=" + names, "-n", "2"},
       note + "the template holds {4}, but the start list '1' has 1 start number, so it stays "
              "as written in every block\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    const RunResult run = Finish(Start(CMDGEN_CLI_PATH, c.arguments, {}, {}, terminal.path()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(terminal.Read(std::chrono::milliseconds(200)), c.notes);
    const RunResult script = RunCli(c.arguments);
    EXPECT_EQ(script.out, run.out);
    EXPECT_EQ(script.err, "");
  }
}

// A long run on a terminal shows one line that it updates in place and
// removes at the end; --no-progress and a standard error that is no terminal
// show nothing.
TEST_F(CliTest, ShowsProgressOnATerminalAndRemovesIt) {
  // 2^31 blocks of 64 KiB, 140 TB: no machine writes that even to /dev/null
  // before the signal, so the run is still going when it comes.
  const std::string long_template = std::string(std::size_t{64} << 10, 'x') + "{1}";
  for (const bool wanted : {true, false}) {
    SCOPED_TRACE(wanted);
    Terminal terminal;
    ASSERT_TRUE(terminal.ok());
    std::vector<std::string> arguments{"-t", long_template, "-s", "1", "-n", "2147483648"};
    if (!wanted) arguments.push_back("--no-progress");
    const pid_t pid = Start(CliPath(), arguments, {}, "/dev/null", terminal.path());
    ASSERT_GT(pid, 0);
    // The first line comes after a second; without it, the run shows nothing
    // in the 2.5 s that it is watched.
    const std::string shown =
        terminal.Read(std::chrono::milliseconds(wanted ? 60000 : 2500), "B/s");
    ::kill(pid, SIGINT);
    const RunResult run = Finish(pid, false);
    const std::string all = terminal.Read(std::chrono::milliseconds(200));
    EXPECT_EQ(run.status, 128 + SIGINT);
    if (!wanted) {
      EXPECT_EQ(all, "");
      continue;
    }
    EXPECT_TRUE(shown.starts_with("\rcmdgen-cli: ")) << shown;
    EXPECT_NE(shown.find(" of 2147483648 blocks, "), std::string::npos) << shown;
    EXPECT_TRUE(all.ends_with("\r\x1b[K")) << all;
    EXPECT_EQ(all.find('\n'), std::string::npos) << all;
  }
}

// A count that has to make its values (fractions) shows the same progress
// line as a run on a terminal, and a stop signal ends it with the line
// removed. 2^31 blocks of 64 KiB, 140 TB made in memory: no machine counts
// them before the signal.
TEST_F(CliTest, ShowsProgressOnATerminalWhileCountingFractionalValues) {
  Terminal terminal;
  ASSERT_TRUE(terminal.ok());
  const std::string long_template = std::string(std::size_t{64} << 10, 'x') + "{1}";
  const pid_t pid =
      Start(CliPath(), {"-t", long_template, "-s", "1", "--step", "1e-9", "-n", "2147483648", "-c"},
            {}, {}, terminal.path());
  ASSERT_GT(pid, 0);
  const std::string shown = terminal.Read(std::chrono::milliseconds(60000), "B/s");
  ::kill(pid, SIGINT);
  const RunResult run = Finish(pid);
  const std::string all = terminal.Read(std::chrono::milliseconds(200));
  EXPECT_EQ(run.status, 128 + SIGINT);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(shown.find(" of 2147483648 blocks, "), std::string::npos) << shown;
  EXPECT_TRUE(all.ends_with("\r\x1b[K")) << all;
}

// Blocks are written as they are made: ten thousand times as many blocks need
// hardly more memory. Kept out of the sanitized run (see CMakeLists.txt).
TEST_F(CliTest, PeakMemoryDoesNotGrowWithTheNumberOfBlocks) {
  const RunResult few = RunCli({"-t", "vlan {1}", "-s", "1", "-e", "1000"}, {}, "/dev/null");
  const RunResult many = RunCli({"-t", "vlan {1}", "-s", "1", "-e", "10000000"}, {}, "/dev/null");
  ASSERT_EQ(few.status, 0);
  ASSERT_EQ(many.status, 0);
  // The 10 million blocks come to about 128 MB.
  EXPECT_LT(many.peak_kib - few.peak_kib, 4096) << few.peak_kib << " KiB, then " << many.peak_kib;
}

}  // namespace
}  // namespace cmdgen
