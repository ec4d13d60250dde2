/*
 * Tests ParseCommandLine and the words made from its problems. Most tests pass argument lists
 * through Parse, which renders any UsageProblem as the text the tool shows, and then check the
 * CommandLine fields or that text. The table-driven tests share a prefix such as -t x -s 1 and
 * append the arguments under test. OptionProblemTextTest goes one step further: it builds a
 * RunPlan from a line that parsed cleanly, so that range problems found by the plan are worded
 * with OptionProblemText against the arguments as typed. The last tests cover --values lists,
 * typed list problems, help and version, and EncodingFromName.
 */
#include "cli/command_line.h"

#include "cli/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace cmdgen::cli {
namespace {

// The parse, with the problem in the words that the tool shows.
struct Parsed {
  // Moved out of the ParseCommandLine result, whether or not that result also carries a problem.
  CommandLine command_line;
  // Empty when the parse found no problem; otherwise the wording from UsageProblemText, so
  // assertions compare the text a user would read rather than a cause code.
  std::string error;
};

// Lets each case check success with one string comparison, because a problem is turned into its
// text at once.
Parsed Parse(const std::vector<std::string_view>& arguments) {
  ParseResult parsed = ParseCommandLine(arguments);
  return {std::move(parsed.command_line),
          parsed.problem ? UsageProblemText(*parsed.problem) : std::string()};
}

TEST(ParseCommandLineTest, TakesEveryValueExactlyAsGiven) {
  // The rows cover a negative number, empty values in both spellings, surrounding whitespace,
  // non-ASCII and non-UTF-8 bytes, and values that look like options (--help, -, --). They also
  // cover an '=' inside --long=value, a short option glued to its value, and repeats, where the
  // last one wins: -s 1 -s 2 gives start 2.
  const struct {
    std::vector<std::string_view> arguments;
    std::string_view start;
    std::string_view end;
  } cases[] = {
      {{"-t", "x", "-s", "-2.5", "-e", "1"}, "-2.5", "1"},
      {{"-t", "x", "--start", "", "--end", ""}, "", ""},
      {{"-t", "x", "--start=", "--end="}, "", ""},
      {{"-t", "x", "-s", " 1 , 2 ", "-e", "\t3"}, " 1 , 2 ", "\t3"},
      {{"-t", "x", "-s", "\xEF\xBC\x91\xEF\xBC\x92", "-e", "\xA3\xB1"},
       "\xEF\xBC\x91\xEF\xBC\x92",
       "\xA3\xB1"},
      {{"-t", "x", "-s", "--help", "-e", "--version"}, "--help", "--version"},
      {{"-t", "x", "-s", "-", "-e", "--"}, "-", "--"},
      {{"-t", "x", "--start=a=b", "--end==1"}, "a=b", "=1"},
      {{"-t", "x", "-s-2.5", "-e-1"}, "-2.5", "-1"},
      {{"-t", "x", "-s", "1", "-s", "2", "-e", "3", "--end", "4"}, "2", "4"},
  };
  for (const auto& c : cases) {
    // The arguments are printed with any failure, so the failing row can be found.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Parsed parsed = Parse(c.arguments);
    // ASSERT ends the whole test at the first row that fails to parse, since that row's fields
    // would mean nothing.
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.command_line.action, Action::kGenerate);
    EXPECT_EQ(parsed.command_line.start_list, c.start);
    EXPECT_EQ(parsed.command_line.end_number, c.end);
  }
}

// One call sets every option that stores a value; the loop and the defaults below then cover
// --eol, -c and the unset state.
TEST(ParseCommandLineTest, ReadsEveryOption) {
  const Parsed parsed = Parse(
      {"--template-file", "-", "--encoding=GBK", "-o", "out.txt", "--lf", "-s", "1", "-e", "2"});
  ASSERT_EQ(parsed.error, "");
  const CommandLine& line = parsed.command_line;
  // Only -f was given, so template_text stays unset; -t and -f fill separate fields.
  EXPECT_EQ(line.template_text, std::nullopt);
  EXPECT_EQ(line.template_file, "-");
  // GBK maps to the same kDoubleByte value as cp936.
  EXPECT_EQ(line.encoding, Encoding::kDoubleByte);
  EXPECT_EQ(line.output_file, "out.txt");
  EXPECT_EQ(line.line_end, LineEnd::kLf);
  // This is kept apart from line_end because the default is already a value (kCrLf, as the
  // defaults show), so line_end alone cannot tell whether the option was given.
  EXPECT_TRUE(line.line_end_given);
  // --lf sets the line end without turning on normalize_lines, whereas the --eol spellings below
  // do turn it on.
  EXPECT_FALSE(line.normalize_lines);
  EXPECT_FALSE(line.count_only);
  EXPECT_TRUE(line.show_progress);

  // --eol takes its name in either case, and the trailing -c sets count_only alongside it.
  for (const auto& [style, line_end] :
       {std::pair{"--eol=crlf", LineEnd::kCrLf}, {"--eol=LF", LineEnd::kLf}}) {
    const Parsed eol = Parse({"-t", "x", "-s", "1", "-e", "2", style, "-c"});
    ASSERT_EQ(eol.error, "") << style;
    EXPECT_EQ(eol.command_line.line_end, line_end) << style;
    EXPECT_TRUE(eol.command_line.normalize_lines) << style;
    EXPECT_TRUE(eol.command_line.count_only) << style;
  }

  // With no optional option, the -t text is kept byte for byte, CR LF included.
  const Parsed defaults = Parse({"-t", "vlan {1}\r\n", "-s", "1", "-e", "2"});
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.command_line.template_text, "vlan {1}\r\n");
  EXPECT_EQ(defaults.command_line.encoding, Encoding::kUtf8);
  EXPECT_EQ(defaults.command_line.output_file, std::nullopt);
  EXPECT_EQ(defaults.command_line.line_end, LineEnd::kCrLf);
  EXPECT_FALSE(defaults.command_line.line_end_given);
  EXPECT_FALSE(defaults.command_line.normalize_lines);
  EXPECT_FALSE(defaults.command_line.count_only);
  EXPECT_TRUE(defaults.command_line.show_progress);
  // With none of --step, --format, --every or --cycle, there are no per-placeholder entries at all
  // rather than a list of defaults; blocks stays unset without -n.
  EXPECT_TRUE(defaults.command_line.run_options.placeholders.empty());
  EXPECT_EQ(defaults.command_line.run_options.blocks, std::nullopt);
}

// Short options bundle as getopt bundles them: flags first, and the one
// that takes a value last, its value the rest of the argument or the next.
TEST(ParseCommandLineTest, BundlesShortOptions) {
  // In the rows, -ct x takes x from the next argument and -cs1 takes 1 from the rest of its own
  // argument. In -cts the s is the template text, not the -s option. In -cs -c, the next argument
  // -c becomes the start even though it looks like an option.
  const struct {
    std::vector<std::string_view> arguments;
    std::string_view template_text;
    std::string_view start;
  } cases[] = {
      {{"-ct", "x", "-s", "1", "-e", "2"}, "x", "1"},
      {{"-cs1", "-tx", "-e", "2"}, "x", "1"},
      {{"-cts", "-s", "1", "-e", "2"}, "s", "1"},
      {{"-t", "x", "-cs", "-c", "-e", "2"}, "x", "-c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Parsed parsed = Parse(c.arguments);
    ASSERT_EQ(parsed.error, "");
    // Every row bundles -c, so count_only must be set in each one.
    EXPECT_TRUE(parsed.command_line.count_only);
    EXPECT_EQ(parsed.command_line.template_text, c.template_text);
    EXPECT_EQ(parsed.command_line.start_list, c.start);
  }
  // -h inside a bundle ends the parse as help before the unknown --bogus is reached.
  EXPECT_EQ(Parse({"-ch", "--bogus"}).command_line.action, Action::kShowHelp);
  // An unknown letter is named both alone and with the whole argument it sits in.
  EXPECT_EQ(Parse({"-cx", "-t", "x"}).error, "unknown option '-x' in '-cx'");
  // A letter that needs a value, at the end of the last argument, has nothing left to take.
  EXPECT_EQ(Parse({"-t", "x", "-s", "1", "-ce"}).error, "option '-e' needs a value");
}

// --step, --format and --blocks fill the run options, per placeholder in
// the order of the start list; an empty item keeps the default.
TEST(ParseCommandLineTest, ReadsTheRunOptions) {
  const PlaceholderOptions defaults;
  // Each row lists one entry per item of its longest option list, so ',1e1, +.5 ,' has four items
  // and four entries, the first and last left at the default. Items may have spaces around them, a
  // sign or an exponent, and 2d1 reads as 20. --format 03d means width 3, -n 007 gives 7 blocks,
  // and a repeated --step replaces the earlier one.
  const struct {
    std::vector<std::string_view> extra;
    std::vector<PlaceholderOptions> placeholders;
    std::optional<std::int64_t> blocks;
  } cases[] = {
      {{"-e", "5"}, {}, std::nullopt},
      {{"-e", "5", "--step", "10"}, {{.step = 10}}, std::nullopt},
      {{"-e", "5", "--step", "-1,0.5"}, {{.step = -1}, {.step = 0.5}}, std::nullopt},
      {{"-e", "5", "--step", ",1e1, +.5 ,"}, {{}, {.step = 10}, {.step = 0.5}, {}}, std::nullopt},
      {{"-e", "5", "--step", "2d1"}, {{.step = 20}}, std::nullopt},
      // Full-width forms, as start numbers take them: "１０,－．５" in UTF-8 ...
      {{"-e", "5", "--step", "\xEF\xBC\x91\xEF\xBC\x90,\xEF\xBC\x8D\xEF\xBC\x8E\xEF\xBC\x95"},
       {{.step = 10}, {.step = -0.5}},
       std::nullopt},
      // ... and "２,－３" in code page 936, whichever of the options comes first.
      {{"-e", "5", "--step", "\xA3\xB2,\xA3\xAD\xA3\xB3", "--encoding", "cp936"},
       {{.step = 2}, {.step = -3}},
       std::nullopt},
      {{"-e", "5", "--format", "03d"}, {{.width = 3}}, std::nullopt},
      {{"-e", "5", "--format", ",x,X,032X,01x,d"},
       {{},
        {.base = NumberBase::kHexLower},
        {.base = NumberBase::kHexUpper},
        {.width = 32, .base = NumberBase::kHexUpper},
        {.width = 1, .base = NumberBase::kHexLower},
        {}},
       std::nullopt},
      {{"-e", "5", "--step", "1,10", "--format", "02d"},
       {{.width = 2}, {.step = 10}},
       std::nullopt},
      {{"-e", "4", "--every", "48", "--cycle", ",48"},
       {{.every = 48}, {.cycle = 48}},
       std::nullopt},
      {{"-n", "6", "--cycle", "3, 2,", "--every", ",007"},
       {{.cycle = 3}, {.every = 7, .cycle = 2}, {}},
       6},
      {{"-e", "5", "--format", "d,ip4"}, {{}, {.base = NumberBase::kIp4}}, std::nullopt},
      {{"-e", "5", "--format", "mac,MAC-DASH,mac-cisco,MAC-HUAWEI"},
       {{.base = NumberBase::kMacColons},
        {.base = NumberBase::kMacDashes, .upper_case = true},
        {.base = NumberBase::kMacCisco},
        {.base = NumberBase::kMacHuawei, .upper_case = true}},
       std::nullopt},
      {{"-n", "48"}, {}, 48},
      {{"--blocks=0"}, {}, 0},
      {{"--blocks", "2147483648"}, {}, 2147483648},
      {{"-n", "007"}, {}, 7},
      {{"-e", "1", "--step", "3", "--step", "4"}, {{.step = 4}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.extra));
    // Every row shares the template x and the start 1, and adds its own -e or -n, since the parse
    // needs one of them (see the missing --end case below).
    std::vector<std::string_view> arguments{"-t", "x", "-s", "1"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Parsed parsed = Parse(arguments);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.command_line.run_options.placeholders, c.placeholders);
    EXPECT_EQ(parsed.command_line.run_options.blocks, c.blocks);
  }
  // show_progress is true by default, as the other tests show, and only this flag turns it off.
  EXPECT_FALSE(
      Parse({"--no-progress", "-t", "x", "-s", "1", "-e", "2"}).command_line.show_progress);
}

// Each bad item is named by its option, its text and its placeholder, which counts from {1} by the
// item's place in the comma list.
TEST(ParseCommandLineTest, RefusesBadRunOptionsNamingTheItem) {
  // Steps must be plain decimals, so spaces inside, trailing letters, a bare dot, a dangling
  // exponent, inf and 0x forms are all refused. Items of --every and --cycle must be whole numbers
  // of at least 1, so -2 and 1.5 fail.
  const struct {
    std::vector<std::string_view> extra;
    std::string_view error;
  } cases[] = {
      {{"-e", "5", "--step", "1,x"}, "the --step item 'x' for placeholder {2} is not a number"},
      {{"-e", "5", "--step", "10abc"},
       "the --step item '10abc' for placeholder {1} is not a number"},
      {{"-e", "5", "--step", "1 0"}, "the --step item '1 0' for placeholder {1} is not a number"},
      {{"-e", "5", "--step", "."}, "the --step item '.' for placeholder {1} is not a number"},
      {{"-e", "5", "--step", "1e"}, "the --step item '1e' for placeholder {1} is not a number"},
      {{"-e", "5", "--step", "inf"}, "the --step item 'inf' for placeholder {1} is not a number"},
      {{"-e", "5", "--step", "0x10"}, "the --step item '0x10' for placeholder {1} is not a number"},
      {{"-e", "5", "--every", "1,x"},
       "the --every item 'x' for placeholder {2} is not a whole number from 1 to 2147483648"},
      {{"-n", "5", "--cycle", "-2"},
       "the --cycle item '-2' for placeholder {1} is not a whole number from 1 to 2147483648"},
      {{"-n", "5", "--cycle", "1.5"},
       "the --cycle item '1.5' for placeholder {1} is not a whole number from 1 to 2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.extra));
    std::vector<std::string_view> arguments{"-t", "x", "-s", "1"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Parse(arguments).error, c.error);
  }
  // Each refused format comes after a valid d, so the message names placeholder {2}. Case matters
  // (D, IP4 and Mac are refused), and a width needs its leading 0 and a letter, so 05 and 5d fail.
  for (const std::string_view format : {"5d", "0d", "00d", "05", "%02d", "D", "02xd", "o", "x y",
                                        "IP4", "ip", "04ip4", "Mac", "mac-", "mac:"}) {
    SCOPED_TRACE(format);
    // Built as a std::string because the format joins the fixed prefix "d,".
    const std::string list = "d," + std::string(format);
    EXPECT_EQ(Parse({"-t", "x", "-s", "1", "-e", "1", "--format", list}).error,
              "the --format item '" + std::string(format) +
                  "' for placeholder {2} is none of d, x, X, 0Nd, 0Nx, 0NX (N from 1 to 32), ip4, "
                  "mac, mac-dash, mac-cisco, mac-huawei, MAC, MAC-DASH, MAC-CISCO, MAC-HUAWEI");
  }
  // --blocks takes only plain digits; empty, signed, exponent and letter forms all give the same
  // message quoting the text.
  for (const std::string_view blocks : {"", "-1", "+5", "1e3", "x"}) {
    SCOPED_TRACE(blocks);
    EXPECT_EQ(
        Parse({"-t", "x", "-s", "1", "-n", blocks}).error,
        "--blocks takes a whole number from 0 to 2147483648, not '" + std::string(blocks) + "'");
  }
  // -e and -n are two exclusive ways to bound a run, and with a start list and no lists one of
  // them is required.
  EXPECT_EQ(Parse({"-t", "x", "-s", "1", "-e", "5", "-n", "3"}).error,
            "give either --end or --blocks, not both");
  EXPECT_EQ(Parse({"-t", "x", "-s", "1"}).error, "missing --end NUMBER (or --blocks N)");
}

// The ranges of --blocks and of a width are the run plan's: the parse takes
// the numbers, and the plan's problem comes back naming the option as given.
TEST(OptionProblemTextTest, NamesTheOptionAsGiven) {
  // Every row here parses without a problem, because these ranges belong to RunPlan. They include
  // --blocks past 2147483648 (even past 64 bits), a width over 32, --every 0, and --cycle with -e
  // instead of -n. Also covered are fractions under integer formats, a start that is no MAC,
  // values leaving a format's range, a step of infinity or 0, and runs asking for too many blocks.
  const struct {
    std::vector<std::string_view> extra;
    std::string_view error;
    // This default gives both {1} and {2} of the template {1}{2} a start; rows override it when
    // the problem lies in a start value.
    std::string_view start = "1,2";
  } cases[] = {
      {{"-n", "2147483649"},
       "--blocks takes a whole number from 0 to 2147483648, not '2147483649'"},
      {{"-n", "99999999999999999999999"},
       "--blocks takes a whole number from 0 to 2147483648, not '99999999999999999999999'"},
      {{"-e", "1", "--format", "d,033d"},
       "the --format item '033d' for placeholder {2} is none of d, x, X, 0Nd, 0Nx, 0NX (N from 1 "
       "to 32), ip4, mac, mac-dash, mac-cisco, mac-huawei, MAC, MAC-DASH, MAC-CISCO, MAC-HUAWEI"},
      {{"-e", "1", "--format", "0100X"},
       "the --format item '0100X' for placeholder {1} is none of d, x, X, 0Nd, 0Nx, 0NX (N from "
       "1 to 32), ip4, mac, mac-dash, mac-cisco, mac-huawei, MAC, MAC-DASH, MAC-CISCO, MAC-HUAWEI"},
      {{"-e", "1", "--every", ",0"},
       "the --every item '0' for placeholder {2} is not a whole number from 1 to 2147483648"},
      {{"-n", "1", "--cycle", "2147483649"},
       "the --cycle item '2147483649' for placeholder {1} is not a whole number from 1 to "
       "2147483648"},
      {{"-e", "1", "--cycle", "4"},
       "the --cycle item '4' for placeholder {1} needs --blocks: with an end number, {1} runs "
       "from its start to the end once"},
      // The start or the step, each named and quoted.
      {{"-e", "1", "--format", "d,ip4", "--step", ",0.5"},
       "the --step item '0.5' for placeholder {2} has a fraction, and --format 'ip4' takes whole "
       "steps only"},
      {{"-e", "1", "--format", "d,x", "--step", ",0.5"},
       "the --step item '0.5' for placeholder {2} has a fraction, and --format 'x' writes whole "
       "numbers only"},
      {{"-e", "1", "--format", "04X"},
       "the start '1.5' of placeholder {1} reads as 1.5, which has a fraction, and --format '04X' "
       "writes whole numbers only",
       "1.5,2"},
      {{"-e", "1", "--format", "d,mac-cisco"},
       "the start '00:1a:2b:3c:4d' of placeholder {2} is no address for --format 'mac-cisco', "
       "which takes a MAC address in one of its forms (00:1a:2b:3c:4d:5e, "
       "00-1a-2b-3c-4d-5e, 001a.2b3c.4d5e, 001a-2b3c-4d5e) or a whole number from 0 to "
       "281474976710655",
       "1,00:1a:2b:3c:4d"},
      {{"-n", "2", "--format", "ip4", "--step", "-2"},
       "the values of placeholder {1} reach -1, from the start '1' by the --step item '-2', "
       "beyond what --format 'ip4' writes: 0.0.0.0 to 255.255.255.255"},
      {{"-n", "2", "--format", "mac", "--step", "-2"},
       "the values of placeholder {1} reach -1, from the start '1' by the --step item '-2', "
       "beyond what --format 'mac' writes: 00:00:00:00:00:00 to ff:ff:ff:ff:ff:ff"},
      {{"-n", "3", "--format", ",x", "--step", ",9223372036854775808"},
       "the values of placeholder {2} reach 18446744073709551616, from the start '2' by the "
       "--step item '9223372036854775808', beyond what --format 'x' writes: whole numbers from "
       "-18446744073709549568 to 18446744073709549568"},
      {{"-e", "4294967296", "--format", "ip4"},
       "the end number '4294967296' is no address for placeholder {1} with --format 'ip4', which "
       "takes a dotted quad (each part 0 to 255) or a whole number from 0 to 4294967295"},
      {{"-e", "1", "--step", "1e400"},
       "the --step item '1e400' for placeholder {1} is too large for a number (it reads as "
       "infinity)"},
      {{"-e", "1", "--step", "0"},
       "the --step item '0' for placeholder {1} is 0, so its values never reach the end number "
       "'1'"},
      // More blocks than a run makes: no longer cut short without a word.
      {{"-e", "100", "--every", "30000000"},
       "the run asks for 3000000000 blocks, more than the 2147483648 that a run makes: {1} runs "
       "from the start '1.5' to the end number '100', each value for the --every item "
       "'30000000' blocks",
       "1.5,2"},
      {{"-e", "2147483647", "--step", "0.5"},
       "the run asks for 4294967293 blocks, more than the 2147483648 that a run makes: {1} runs "
       "from the start '1.5' to the end number '2147483647' by the --step item '0.5'",
       "1.5,2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.extra));
    // The template must match the one given to RunPlan below, so both use {1}{2}.
    std::vector<std::string_view> arguments{"-t", "{1}{2}", "-s", c.start};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Parsed parsed = Parse(arguments);
    ASSERT_EQ(parsed.error, "");
    const CommandLine& line = parsed.command_line;
    // The end is an empty string when only -n bounded the run. For example, -n 2 with start 1 and
    // --step -2 yields 1 and then -1, and -1 is below what ip4 or mac writes.
    const RunPlan plan("{1}{2}", *line.start_list, line.end_number.value_or(""), line.encoding,
                       line.run_options);
    // The parse succeeded, so a problem must come from the plan.
    ASSERT_TRUE(plan.option_problem());
    // The parsed line is passed along so the message can quote the option and item exactly as
    // typed, such as the start '1.5' or '2147483649'.
    EXPECT_EQ(OptionProblemText(*plan.option_problem(), line), c.error);
  }
  // 32 is the widest width.
  const Parsed widest = Parse({"-t", "x", "-s", "1", "-e", "1", "--format", "032d"});
  EXPECT_FALSE(
      RunPlan("x", "1", "1", Encoding::kUtf8, widest.command_line.run_options).option_problem());
}

// --values adds a list each time; the file's name is all after the first "=".
TEST(ParseCommandLineTest, CollectsEveryValuesList) {
  // --values N=FILE splits at the first '=' only, so 2=a=b.txt gives placeholder 2 and file
  // a=b.txt. Both the separate and the --values= spellings append to values_files in order.
  const Parsed parsed =
      Parse({"-t", "x", "--values", "2=a=b.txt", "--values=10=-", "-n", "1", "-s", "1"});
  ASSERT_EQ(parsed.error, "");
  const auto& lists = parsed.command_line.values_files;
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].placeholder, 2u);
  EXPECT_EQ(lists[0].path, "a=b.txt");
  EXPECT_EQ(lists[1].placeholder, 10u);
  EXPECT_EQ(lists[1].path, "-");
  // {1} from a list needs neither a start list nor an end.
  EXPECT_EQ(Parse({"-t", "x", "--values", "1=a"}).error, "");
  // A missing '=', placeholder or file, a non-number, a negative and 1000001 are each refused as
  // kBadValues, and the problem's text holds the argument as given.
  for (const std::string_view bad : {"2", "=a", "2=", "x=a", "-1=a", "1000001=a"}) {
    // ParseCommandLine is called directly here so the typed cause can be checked, not just the
    // words.
    const ParseResult result = ParseCommandLine(
        std::vector<std::string_view>{"-t", "x", "-s", "1", "-n", "1", "--values", bad});
    ASSERT_TRUE(result.problem) << bad;
    EXPECT_EQ(result.problem->cause, UsageProblem::Cause::kBadValues) << bad;
    EXPECT_EQ(result.problem->text, bad);
  }
}

// What the parse alone can tell of the lists comes back typed, with the
// option, the item and the list's file that the words quote.
TEST(ParseCommandLineTest, ListProblemsAreTyped) {
  using Cause = UsageProblem::Cause;
  // Each row gives the expected cause and the fields its message quotes: option, item text,
  // placeholder number and list file, each zero or empty when the cause has none.
  const struct {
    std::vector<std::string_view> arguments;
    Cause cause;
    std::string_view option;
    std::string_view text;
    std::size_t placeholder;
    std::string_view file;
  } cases[] = {
      {{"--values", "2=a.txt", "-n", "1"}, Cause::kNoStartWithLists, "", "", 0, ""},
      {{"-s", "1", "--values", "2=a.txt"}, Cause::kNoEnd, "", "", 0, ""},
      {{"--values", "1=a.txt", "-e", "9"}, Cause::kEndWithList, "", "9", 1, "a.txt"},
      {{"--values", "1=-", "--values", "2=-"}, Cause::kInputTwice, "", "", 0, ""},
      {{"-f", "-", "--values", "1=-"}, Cause::kInputTwice, "", "", 0, ""},
      {{"-s", "1", "-n", "1", "--values", "3=b.txt", "--step", ",,0"},
       Cause::kListItem,
       "--step",
       "0",
       3,
       "b.txt"},
      {{"--values", "1=-", "--format", "x"}, Cause::kListItem, "--format", "x", 1, "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    std::vector<std::string_view> arguments = c.arguments;
    // Rows that start with -f take their template from that option; all the others get -t x put in
    // front, so a missing template is never the problem found.
    if (arguments.front() != "-f") arguments.insert(arguments.begin(), {"-t", "x"});
    const ParseResult result = ParseCommandLine(arguments);
    ASSERT_TRUE(result.problem);
    EXPECT_EQ(result.problem->cause, c.cause);
    EXPECT_EQ(result.problem->option, c.option);
    EXPECT_EQ(result.problem->text, c.text);
    EXPECT_EQ(result.problem->placeholder, c.placeholder);
    EXPECT_EQ(result.problem->file, c.file);
  }
}

// --help and -h end the parse at once and later arguments go unread, but an unknown option that
// comes before them is still reported.
TEST(ParseCommandLineTest, HelpAndVersionEndTheParse) {
  EXPECT_EQ(Parse({"--help", "--bogus"}).command_line.action, Action::kShowHelp);
  EXPECT_EQ(Parse({"-t", "x", "-h"}).command_line.action, Action::kShowHelp);
  EXPECT_EQ(Parse({"--version"}).command_line.action, Action::kShowVersion);
  EXPECT_EQ(Parse({"--version"}).error, "");
  EXPECT_EQ(Parse({"--bogus", "--help"}).error, "unknown option '--bogus'");
}

// Names match in any case with no trimming, so the empty name, a trailing space, a bare number and
// other encodings all give nullopt.
TEST(EncodingFromNameTest, KnowsTheFourNamesInAnyCase) {
  EXPECT_EQ(EncodingFromName("utf-8"), Encoding::kUtf8);
  EXPECT_EQ(EncodingFromName("UTF8"), Encoding::kUtf8);
  EXPECT_EQ(EncodingFromName("CP936"), Encoding::kDoubleByte);
  EXPECT_EQ(EncodingFromName("gbk"), Encoding::kDoubleByte);
  for (const std::string_view name : {"", "utf-16", "936", "gb2312", "utf-8 "}) {
    EXPECT_EQ(EncodingFromName(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace cmdgen::cli
