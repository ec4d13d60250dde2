// The run-options panel's core: its fields read as the command line reads the
// same texts, its problems named in Chinese, Generate with the panel shown and
// closed, its rows kept by placeholder number, its layout, keys and place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/run.h"
#include "tests/support/fake_window_port.h"
#include "window/commands.h"
#include "window/keys.h"
#include "window/options_panel.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

using enum PanelFieldKind;

// A fake window whose port hands Generate a panel.
class PanelPort final : public WindowPort {
 public:
  // Every port call except RunOptionsPanel is passed to the embedded FakeWindowPort, so the boxes,
  // calls, refusals and questions that the tests inspect are the ones it records.
  Text GetContent(EditBoxId box) override { return fake.GetContent(box); }
  void SetContent(EditBoxId box, std::string_view text) override { fake.SetContent(box, text); }
  void AppendText(EditBoxId box, std::string_view text) override { fake.AppendText(box, text); }
  bool SetClipboardText(std::string_view text) override { return fake.SetClipboardText(text); }
  Encoding TextEncoding() const override { return fake.TextEncoding(); }
  bool AskToContinue(std::string_view question) override { return fake.AskToContinue(question); }
  void ShowRefusal(std::string_view message) override { fake.ShowRefusal(message); }
  std::optional<std::uint64_t> OutputMemoryFor(std::uint64_t bytes, std::uint64_t lines) override {
    return fake.OutputMemoryFor(bytes, lines);
  }
  std::optional<std::uint64_t> AvailableMemoryBytes() const override {
    return fake.AvailableMemoryBytes();
  }
  void ShowBusy(bool busy) noexcept override { fake.ShowBusy(busy); }
  // Returns the member state, so whatever a test sets through port.panel before calling
  // GenerateIntoOutput is what the run judges and applies.
  const OptionsPanelState* RunOptionsPanel() const override { return &panel; }

  // The tests write its boxes directly in place of typed text, and read back its output box and
  // its logs of calls, refusals and questions.
  FakeWindowPort fake;
  // Its shown flag decides whether Generate uses the fields: the tests expect the same fields to
  // change nothing once SetShown(false) is called.
  OptionsPanelState panel;
};

// What cmdgen-cli writes to standard output for these arguments, run in
// process.
std::string CliBytes(std::vector<std::string_view> arguments) {
  // mkstemp rewrites the XXXXXX in place and opens the file, so the template must be a writable
  // char array.
  char path[] = "/tmp/cmdgen-panel-XXXXXX";
  const int output = mkstemp(path);
  // EXPECT is used rather than ASSERT, because gtest's ASSERT macros need a function that returns
  // void.
  EXPECT_GE(output, 0);
  // Standard error goes to /dev/null so that only the run's standard output reaches the file being
  // compared.
  const int error = open("/dev/null", O_WRONLY);
  const int status =
      cli::RunCommandLine(arguments, {.input = -1, .output = output, .error = error});
  close(error);
  EXPECT_EQ(status, cli::kExitSuccess);
  // The file is read in binary mode, so the \r\n line ends compare byte for byte with the window's
  // output box.
  std::ifstream file(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  unlink(path);
  return bytes;
}

// The panel's texts for one placeholder, and the same as command-line items.
struct SameTexts {
  const char* name;
  // Each pair is a (kind, placeholder) field and its text; kBlocks belongs to the whole run and
  // always uses placeholder 0.
  std::vector<std::pair<PanelField, std::string_view>> fields;
  std::vector<std::pair<std::size_t, std::size_t>> formats;  // placeholder, item
  // These arguments are appended after the fixed "-t {1} -s 1,2,3" prefix that the loop builds.
  std::vector<std::string_view> arguments;
};

TEST(OptionsPanelTest, FieldsGiveTheOptionsOfTheCommandLineForTheSameTexts) {
  // Format items are looked up by base, case and width, so the cases do not depend on where each
  // form sits in the list.
  const std::size_t ip4 = FormatItemOf(NumberBase::kIp4, false, 0);
  const std::size_t zero3 = FormatItemOf(NumberBase::kDecimal, false, 3);
  const std::size_t hex_upper4 = FormatItemOf(NumberBase::kHexUpper, false, 4);
  const std::size_t mac_cisco_upper = FormatItemOf(NumberBase::kMacCisco, true, 0);
  // Per-placeholder options become comma lists by position, and an empty item leaves that
  // placeholder alone. For example, a cycle typed only in row 2 reads as "--cycle ,48", and steps
  // in rows 1 and 2 read as "\xEF\xBC\x93, -0.5 ", spaces included.
  const std::vector<SameTexts> cases = {
      {"nothing typed", {}, {}, {}},
      {"step and ip4", {{{kStep, 1}, "4"}}, {{1, ip4}}, {"--step", "4", "--format", "ip4"}},
      {"spaces and a full-width step",
       {{{kStep, 2}, " -0.5 "}, {{kStep, 1}, "\xEF\xBC\x93"}},
       {},
       {"--step", "\xEF\xBC\x93, -0.5 "}},
      {"repeat, cycle and blocks",
       {{{kEvery, 1}, "48"}, {{kCycle, 2}, "48"}, {{kBlocks, 0}, "192"}},
       {},
       {"--every", "48", "--cycle", ",48", "-n", "192"}},
      {"formats of two rows, the first untouched",
       {},
       {{2, zero3}, {3, hex_upper4}},
       {"--format", ",03d,04X"}},
      {"a MAC form in capitals", {}, {{1, mac_cisco_upper}}, {"--format", "MAC-CISCO"}},
      {"counts beyond the largest",
       {{{kEvery, 1}, "99999999999999"}, {{kBlocks, 0}, "0"}},
       {},
       {"--every", "99999999999999", "-n", "0"}},
  };
  for (const SameTexts& row : cases) {
    SCOPED_TRACE(row.name);
    OptionsPanelState state;
    for (const auto& [field, text] : row.fields) state.SetFieldText(field, text);
    for (const auto& [placeholder, item] : row.formats) state.SetFormat(placeholder, item);
    // Three rows are read, matching the three members of the start list "1,2,3" in the command
    // line built below.
    const PanelOptions read = PanelRunOptions(state, 3);
    // The message after << is evaluated only when the assertion fails, which is when problem is
    // set, so the dereference is only reached then.
    ASSERT_FALSE(read.problem) << read.problem->message;

    // The -s list gives three placeholders, so the command line and the panel describe the same
    // rows.
    std::vector<std::string_view> arguments = {"-t", "{1}", "-s", "1,2,3"};
    // A typed block count replaces the end number, so -e is added only when the blocks field is
    // empty. "0" counts as typed, so the case with "-n 0" gets no -e.
    if (!state.FieldText({kBlocks, 0}).empty()) {
      arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    } else {
      arguments.insert(arguments.end(), {"-e", "5"});
      arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    }
    const cli::ParseResult parsed = cli::ParseCommandLine(arguments);
    ASSERT_FALSE(parsed.problem) << cli::UsageProblemText(*parsed.problem);
    // The command line keeps an entry for every item it was given; the panel
    // leaves off the untouched placeholders at the end, which read the same.
    std::vector<PlaceholderOptions> expected = parsed.command_line.run_options.placeholders;
    while (!expected.empty() && expected.back() == PlaceholderOptions{}) expected.pop_back();
    // The placeholder entries must be equal once the command line's trailing default entries are
    // dropped, and the block counts must be equal too.
    EXPECT_EQ(read.options.placeholders, expected);
    EXPECT_EQ(read.options.blocks, parsed.command_line.run_options.blocks);
  }
}

TEST(OptionsPanelTest, FieldsAreUtf8WhateverTheBoxesEncoding) {
  OptionsPanelState state;
  state.SetFieldText({kStep, 1}, "\xEF\xBC\x93");  // a full-width 3
  // The boxes are declared double-byte, yet the field is read as UTF-8, so the full-width digit
  // still gives a step of 3.
  const PanelOptions judged = JudgePanel(state, "{1}", "1", "7", Encoding::kDoubleByte);
  ASSERT_FALSE(judged.problem) << judged.problem->message;
  // The template "{1}" has one placeholder, so exactly one entry is expected.
  ASSERT_EQ(judged.options.placeholders.size(), 1u);
  EXPECT_EQ(judged.options.placeholders[0].step, 3.0);
}

TEST(OptionsPanelTest, FieldsOfRowsNotShownAreLeftOut) {
  OptionsPanelState state;
  state.SetFieldText({kStep, 2}, "5");
  // With one row shown, the step of row 2 is dropped and no entries remain. With two rows there
  // are two entries: a default one for {1} and the stepped one for {2}.
  EXPECT_TRUE(PanelRunOptions(state, 1).options.placeholders.empty());
  EXPECT_EQ(PanelRunOptions(state, 2).options.placeholders.size(), 2u);
}

TEST(OptionsPanelTest, RowsComeAndGoAndKeepTheirTextsByPlaceholder) {
  PanelPort port;
  port.panel.SetShown(true);
  port.fake.boxes[EditBoxId::kTemplate] = "{1}-{2}";
  port.fake.boxes[EditBoxId::kStartList] = "1,10";
  port.fake.boxes[EditBoxId::kEndNumber] = "2";
  port.panel.SetFieldText({kStep, 2}, "10");
  // The start list "1,10" has two members, so the panel has two rows.
  EXPECT_EQ(PanelRowCount(port.fake.boxes[EditBoxId::kStartList]), 2u);

  // One member: the second row goes, and its step with it.
  port.fake.boxes[EditBoxId::kStartList] = "1";
  port.fake.boxes[EditBoxId::kTemplate] = "{1}";
  EXPECT_EQ(PanelRowCount(port.fake.boxes[EditBoxId::kStartList]), 1u);
  // Only {1} is left, running from 1 to the end number 2 with the default step. The step of 10
  // kept for row 2 has no effect.
  GenerateIntoOutput(port);
  EXPECT_EQ(port.fake.boxes[EditBoxId::kOutput], "1\r\n2\r\n");

  // The row comes back with what was typed into it, in effect again.
  port.fake.boxes[EditBoxId::kStartList] = "1,10";
  port.fake.boxes[EditBoxId::kTemplate] = "{1}-{2}";
  // The text typed into row 2 survived while that row was absent.
  EXPECT_EQ(port.panel.FieldText({kStep, 2}), "10");
  // The output box is emptied so that the comparison sees only this run's text.
  port.fake.boxes[EditBoxId::kOutput].clear();
  GenerateIntoOutput(port);
  // {1} gives 1 and 2, and {2} starts at 10 and steps by the kept 10, giving 10 and then 20.
  EXPECT_EQ(port.fake.boxes[EditBoxId::kOutput], "1-10\r\n2-20\r\n");
}

TEST(OptionsPanelTest, RowCountIsTheStartListsMembers) {
  const std::vector<std::pair<std::string_view, std::size_t>> cases = {
      {"", 0}, {"1", 1}, {"1124,1", 2}, {"1,,2", 3}, {"1,", 1}, {",", 1}, {"10.1.0.1", 1}};
  for (const auto& [start, rows] : cases) EXPECT_EQ(PanelRowCount(start), rows) << start;
  std::string many = "1";
  for (int i = 0; i < 500; ++i) many += ",1";
  // A list of 501 members is capped at kMaxPanelRows rows.
  EXPECT_EQ(PanelRowCount(many), kMaxPanelRows);
}

TEST(OptionsPanelTest, GenerateWithThePanelShownWritesTheBytesOfTheCommandLine) {
  PanelPort port;
  port.fake.boxes[EditBoxId::kTemplate] = "ip address {1} 255.255.255.252\r\ninterface {2}";
  port.fake.boxes[EditBoxId::kStartList] = "10.1.0.1,1";
  port.fake.boxes[EditBoxId::kEndNumber] = "10.1.0.13";
  // {1} steps by 4 in IPv4 form, {2} is shown as two-digit decimal and repeats each value twice.
  // The command line below carries the same values as "ip4,02d" and ",2".
  port.panel.SetFieldText({kStep, 1}, "4");
  port.panel.SetFormat(1, FormatItemOf(NumberBase::kIp4, false, 0));
  port.panel.SetFormat(2, FormatItemOf(NumberBase::kDecimal, false, 2));
  port.panel.SetFieldText({kEvery, 2}, "2");
  port.panel.SetShown(true);
  // The panel is shown, so these fields apply, and the output must match cmdgen-cli's bytes for
  // the same options.
  GenerateIntoOutput(port);
  const std::string cli =
      CliBytes({"-t", "ip address {1} 255.255.255.252\r\ninterface {2}", "-s", "10.1.0.1,1", "-e",
                "10.1.0.13", "--step", "4", "--format", "ip4,02d", "--every", ",2"});
  EXPECT_EQ(port.fake.boxes[EditBoxId::kOutput], cli);
  EXPECT_TRUE(
      cli.starts_with("ip address 10.1.0.1 255.255.255.252\r\ninterface 01\r\n"
                      "ip address 10.1.0.5 255.255.255.252\r\ninterface 01\r\n"));

  // Closed, the fields change nothing: the window's plain run.
  port.panel.SetShown(false);
  port.fake.boxes[EditBoxId::kOutput].clear();
  // This window has no panel. It gets a copy of the same boxes, and the emptied output box is
  // copied as well.
  FakeWindowPort plain;
  plain.boxes = port.fake.boxes;
  GenerateIntoOutput(port);
  GenerateIntoOutput(plain);
  EXPECT_EQ(port.fake.boxes[EditBoxId::kOutput], plain.boxes[EditBoxId::kOutput]);
  // The closed panel's output must also equal cmdgen-cli's output without any option flags.
  EXPECT_EQ(port.fake.boxes[EditBoxId::kOutput],
            CliBytes({"-t", "ip address {1} 255.255.255.252\r\ninterface {2}", "-s", "10.1.0.1,1",
                      "-e", "10.1.0.13"}));
}

TEST(OptionsPanelTest, BlocksReplaceTheEndNumber) {
  PanelPort port;
  port.panel.SetShown(true);
  // The boxes keep the fake's starting texts. A block count of 2 yields exactly two blocks, with
  // {1} at 1124 and 1125 and {2} at 1 and 2.
  port.panel.SetFieldText({kBlocks, 0}, "2");
  GenerateIntoOutput(port);
  EXPECT_EQ(
      port.fake.boxes[EditBoxId::kOutput],
      "vlan 1124\r\nport Ethernet0/0/1\r\nquit\r\nvlan 1125\r\nport Ethernet0/0/2\r\nquit\r\n");
}

// Fields, boxes, and the field and message of the refusal.
struct ProblemCase {
  const char* name;
  std::vector<std::pair<PanelField, std::string_view>> fields;
  std::vector<std::pair<std::size_t, std::size_t>> formats;
  // These are the start-list and end-box texts that both JudgePanel and the window run are given.
  std::string_view start, end;
  // This is the field the refusal must point at. Some problems caused by a step name the row's
  // format field, as with a step of 1e19 under hexadecimal.
  PanelField field;
  std::string_view message;
};

TEST(OptionsPanelTest, AProblemNamesItsFieldInChineseAndWritesNothing) {
  const std::size_t hex = FormatItemOf(NumberBase::kHexLower, false, 0);
  const std::size_t ip4 = FormatItemOf(NumberBase::kIp4, false, 0);
  const std::size_t mac = FormatItemOf(NumberBase::kMacColons, false, 0);
  // Each case fills one or two fields and expects one exact message that begins with the
  // accessible name of the field at fault.
  const std::vector<ProblemCase> cases = {
      {"a step that is no number",
       {{{kStep, 2}, "abc"}},
       {},
       "1,1",
       "3",
       {kStep, 2},
       "{2} 步长：“abc”不是数字。"},
      {"a step with a trailing letter",
       {{{kStep, 1}, "4x"}},
       {},
       "1,1",
       "3",
       {kStep, 1},
       "{1} 步长：“4x”不是数字。"},
      {"a repeat that is no count",
       {{{kEvery, 1}, "1.5"}},
       {},
       "1,1",
       "3",
       {kEvery, 1},
       "{1} 重复：“1.5”不是 1 到 2147483648 的整数。"},
      {"a negative cycle",
       {{{kCycle, 2}, "-2"}},
       {},
       "1,1",
       "3",
       {kCycle, 2},
       "{2} 循环：“-2”不是 1 到 2147483648 的整数。"},
      {"blocks that are no count",
       {{{kBlocks, 0}, "十"}},
       {},
       "1,1",
       "3",
       {kBlocks, 0},
       "块数：“十”不是 0 到 2147483648 的整数。"},
      {"the first step 0",
       {{{kStep, 1}, "0"}},
       {},
       "1,1",
       "3",
       {kStep, 1},
       "{1} 步长：为 0 时数值到不了终止数；请改步长，或填写块数。"},
      {"a step too large",
       {{{kStep, 2}, "1e400"}},
       {},
       "1,1",
       "3",
       {kStep, 2},
       "{2} 步长：数值太大。"},
      {"a hexadecimal start with a fraction",
       {},
       {{2, hex}},
       "1,1.5",
       "3",
       {kFormat, 2},
       "{2} 格式：十六进制只能写整数，起始数带小数。"},
      {"a hexadecimal step with a fraction",
       {{{kStep, 2}, "0.5"}},
       {{2, hex}},
       "1,1",
       "3",
       {kStep, 2},
       "{2} 步长：十六进制只能用整数步长。"},
      {"hexadecimal beyond 64 bits",
       {{{kStep, 2}, "1e19"}},
       {{2, hex}},
       "1,1",
       "3",
       {kFormat, 2},
       "{2} 格式：十六进制的值超出 64 位范围。"},
      {"blocks beyond the largest",
       {{{kBlocks, 0}, "2147483649"}},
       {},
       "1,1",
       "3",
       {kBlocks, 0},
       "块数：须为 0 到 2147483648 的整数。"},
      {"a repeat of 0",
       {{{kEvery, 2}, "0"}},
       {},
       "1,1",
       "3",
       {kEvery, 2},
       "{2} 重复：须为 1 到 2147483648 的整数。"},
      {"a cycle of 0",
       {{{kCycle, 2}, "0"}},
       {},
       "1,1",
       "3",
       {kCycle, 2},
       "{2} 循环：须为 1 到 2147483648 的整数。"},
      {"a cycle of {1} with an end number",
       {{{kCycle, 1}, "2"}},
       {},
       "1,1",
       "3",
       {kCycle, 1},
       "{1} 循环：须同时填写块数；按终止数生成时，{1} 只从起始数到终止数走一遍。"},
      {"an address step with a fraction",
       {{{kStep, 2}, "1.5"}},
       {{2, ip4}},
       "1,1",
       "3",
       {kStep, 2},
       "{2} 步长：地址只能用整数步长。"},
      {"an address start that is none",
       {},
       {{2, mac}},
       "1,1.5",
       "3",
       {kFormat, 2},
       "{2} 格式：起始数须为这种格式的地址或整数。"},
      {"addresses run out",
       {{{kStep, 2}, "-1"}},
       {{2, ip4}},
       "1,0.0.0.0",
       "3",
       {kFormat, 2},
       "{2} 格式：生成的值超出地址范围。"},
      {"an end that is no address",
       {},
       {{1, ip4}},
       "10.0.0.1",
       "10.0.0.300",
       {kFormat, 1},
       "{1} 格式：终止数不是这种格式的地址，也不是范围内的整数。"},
      {"a step so small that the run asks for too many blocks",
       {{{kStep, 1}, "1e-9"}},
       {},
       "1,1",
       "100",
       {kStep, 1},
       "{1} 步长：块数超过 2147483648；请加大步长、改终止数，或填写块数。"},
  };
  for (const ProblemCase& row : cases) {
    SCOPED_TRACE(row.name);
    PanelPort port;
    port.panel.SetShown(true);
    for (const auto& [field, text] : row.fields) port.panel.SetFieldText(field, text);
    for (const auto& [placeholder, item] : row.formats) port.panel.SetFormat(placeholder, item);
    // The template "{1} {2}" makes two rows, and the output is preset to "kept" so that any write
    // would show.
    port.fake.boxes[EditBoxId::kTemplate] = "{1} {2}";
    port.fake.boxes[EditBoxId::kStartList] = row.start;
    port.fake.boxes[EditBoxId::kEndNumber] = row.end;
    port.fake.boxes[EditBoxId::kOutput] = "kept";

    // JudgePanel is called here without an encoding argument; the same fields are then run through
    // the window to check the refusal.
    const PanelOptions judged = JudgePanel(port.panel, "{1} {2}", row.start, row.end);
    ASSERT_TRUE(judged.problem);
    EXPECT_EQ(judged.problem->field, row.field);
    EXPECT_EQ(judged.problem->message, row.message);

    GenerateIntoOutput(port);
    // The refusal must be the only call the fake records, since the run stops before anything
    // else.
    EXPECT_EQ(port.fake.calls, std::vector<std::string>{"refuse"});
    ASSERT_EQ(port.fake.refusals.size(), 1u);
    // The refusal text is the problem's message, then a blank line, then kRunCancelled.
    EXPECT_EQ(port.fake.refusals[0], Text(row.message) + "\r\n\r\n" + Text(kRunCancelled));
    EXPECT_EQ(port.fake.boxes[EditBoxId::kOutput], "kept");

    // Closed, the same fields are no problem: the plain run goes ahead.
    port.panel.SetShown(false);
    port.fake.calls.clear();
    GenerateIntoOutput(port);
    // With the panel closed, no second refusal is made and the output box is overwritten by the
    // plain run.
    EXPECT_TRUE(port.fake.refusals.size() == 1 && port.fake.boxes[EditBoxId::kOutput] != "kept");
  }
}

// The Windows program keeps the fields in UTF-8 beside boxes in code page 936:
// judged with the boxes' encoding, they must give what UTF-8 boxes give.
TEST(OptionsPanelTest, FieldsInUtf8ReadAlikeBesideBoxesOfADoubleByteCodePage) {
  // The escape "\xB8" and the digit "5" are split into two literals, because a hex escape would
  // otherwise take the 5 as another hex digit.
  for (const std::string_view text : {"4", " 4 ", "四", "4四", "1e3",
                                      "\xE4\xB8"
                                      "5"}) {
    OptionsPanelState state;
    state.SetFieldText({kStep, 1}, text);
    state.SetFieldText({kEvery, 2}, text);
    const PanelOptions utf8 = JudgePanel(state, "{1} {2}", "1,2", "9", Encoding::kUtf8);
    const PanelOptions double_byte =
        JudgePanel(state, "{1} {2}", "1,2", "9", Encoding::kDoubleByte);
    // Both the options and any problem must be the same whichever encoding the boxes declare.
    EXPECT_EQ(double_byte.options.placeholders, utf8.options.placeholders) << text;
    EXPECT_EQ(double_byte.problem, utf8.problem) << text;
  }
}

TEST(OptionsPanelTest, EveryProblemOfThePlanHasAText) {
  using Cause = OptionProblem::Cause;
  for (const Cause cause :
       {Cause::kZeroFirstStep, Cause::kStepNotFinite, Cause::kHexNotWhole, Cause::kHexOutOfRange,
        Cause::kWidthTooLarge, Cause::kBlocksOutOfRange, Cause::kEveryOutOfRange,
        Cause::kCycleOutOfRange, Cause::kCycleWithEnd, Cause::kAddressNotWhole,
        Cause::kAddressOutOfRange, Cause::kAddressEndOutOfRange, Cause::kTooManyBlocks}) {
    // Every cause, given for placeholder 1 with default options, must map to a message.
    const PanelProblem problem = PanelProblemFor({cause, 1}, RunOptions{});
    const Text name = PanelAccessibleName(problem.field);
    // The message must start with the field's accessible name followed by a full-width colon.
    EXPECT_TRUE(problem.message.starts_with(name + "："));
    // The full-width colon takes 3 bytes in UTF-8, so this requires text after it.
    EXPECT_GT(problem.message.size(), name.size() + 3) << problem.message;
  }
}

TEST(OptionsPanelTest, TheRunGuardMeasuresTheRunWithItsOptions) {
  PanelPort port;
  port.panel.SetShown(true);
  // The question must match one built from a plan's measure with the same two million blocks. That
  // shows the guard measures the run with the panel's options rather than the end number.
  port.panel.SetFieldText({kBlocks, 0}, "2000000");
  GenerateIntoOutput(port);
  ASSERT_EQ(port.fake.questions.size(), 1u);
  const RunMeasure size = RunPlan("vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "",
                                  Encoding::kUtf8, {.placeholders = {}, .blocks = 2'000'000})
                              .Measure(kOutputLineEnd);
  EXPECT_EQ(port.fake.questions[0], RunQuestion(size));
  // After the question, nothing is written to the output.
  EXPECT_EQ(port.fake.boxes[EditBoxId::kOutput], "");

  // Closed, the 23 blocks of the end number go ahead unasked.
  port.panel.SetShown(false);
  GenerateIntoOutput(port);
  // No new question is asked. The end number gives 23 blocks, so the last one has vlan
  // 1124+22=1146 and port 23.
  EXPECT_EQ(port.fake.questions.size(), 1u);
  EXPECT_TRUE(port.fake.boxes[EditBoxId::kOutput].ends_with(
      "vlan 1146\r\nport Ethernet0/0/23\r\nquit\r\n"));
}

TEST(OptionsPanelTest, FormatItemsAreDistinctAndReachEveryForm) {
  const std::span<const FormatItem> items = FormatItems();
  EXPECT_EQ(items[kDefaultFormat].base, NumberBase::kDecimal);
  EXPECT_EQ(items[kDefaultFormat].width, 0u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // FormatItemOf reverses the list: looking up each item's base, case and width gives back that
    // item's own index.
    EXPECT_EQ(FormatItemOf(items[i].base, items[i].upper_case, items[i].width), i)
        << items[i].label;
    EXPECT_LE(items[i].width, kMaxWidth);
    // Labels must differ pairwise, since they are what the drop-down shows.
    for (std::size_t j = i + 1; j < items.size(); ++j) EXPECT_NE(items[i].label, items[j].label);
  }
  for (const NumberBase base :
       {NumberBase::kDecimal, NumberBase::kHexLower, NumberBase::kHexUpper, NumberBase::kIp4}) {
    // Each base has a lower-case, zero-width item; the MAC forms are checked again below with an
    // upper-case item as well.
    EXPECT_LT(FormatItemOf(base, false, 0), items.size());
  }
  for (const NumberBase base : {NumberBase::kMacColons, NumberBase::kMacDashes,
                                NumberBase::kMacCisco, NumberBase::kMacHuawei}) {
    EXPECT_LT(FormatItemOf(base, false, 0), items.size());
    EXPECT_LT(FormatItemOf(base, true, 0), items.size());
  }
  OptionsPanelState state;
  // An index one past the end falls back to kDefaultFormat.
  state.SetFormat(1, items.size());
  EXPECT_EQ(state.Format(1), kDefaultFormat);
}

TEST(OptionsPanelLayoutTest, ControlsFitAndFollowTheTabOrderRowByRow) {
  const PanelLayout& layout = OptionsPanelLayout();
  const std::size_t rows = 12;
  const std::vector<PanelControl> controls = PanelControls(rows);
  std::vector<PanelField> fields;
  for (const PanelControl& control : controls) {
    if (control.in_rows) {
      // Controls inside the rows are placed in coordinates relative to the rows area. They must
      // fit its width less 16, and the height of the given number of rows.
      EXPECT_LE(control.left + control.width, layout.rows_width - 16) << control.text;
      EXPECT_LE(control.top + control.height, static_cast<std::int32_t>(rows) * layout.row_height);
    } else {
      EXPECT_LE(control.left + control.width, layout.client_width);
      EXPECT_LE(control.top + control.height, layout.client_height);
      // Controls outside the rows must lie wholly above or wholly below the band from rows_top to
      // rows_top+rows_height.
      const bool beside_rows = control.top + control.height <= layout.rows_top ||
                               control.top >= layout.rows_top + layout.rows_height;
      EXPECT_TRUE(beside_rows) << control.text << control.accessible_name;
    }
    // Controls without a field have no accessible name.
    if (!control.field) {
      EXPECT_EQ(control.accessible_name, "");
      continue;
    }
    fields.push_back(*control.field);
    EXPECT_EQ(control.accessible_name, PanelAccessibleName(*control.field));
    // Format fields are drop-downs and every other field is an edit box.
    EXPECT_EQ(control.kind, control.field->kind == kFormat ? PanelControlKind::kDropDown
                                                           : PanelControlKind::kEditBox);
  }
  // The order in which fields appear in the control list must be the tab order.
  EXPECT_EQ(fields, PanelTabOrder(rows));
  EXPECT_EQ(PanelAccessibleName({kStep, 1}), "{1} 步长");
  EXPECT_EQ(PanelAccessibleName({kCycle, 12}), "{12} 循环");
  EXPECT_EQ(PanelAccessibleName({kBlocks, 0}), "块数");
  // Tab wraps from blocks to the step of {1}, and Shift+Tab goes back the other way. The cycle of
  // {1} is followed by the step of {2}, so each row's fields are consecutive.
  EXPECT_EQ(NextPanelField(rows, {kBlocks, 0}, false), (PanelField{kStep, 1}));
  EXPECT_EQ(NextPanelField(rows, {kStep, 1}, true), (PanelField{kBlocks, 0}));
  EXPECT_EQ(NextPanelField(rows, {kCycle, 1}, false), (PanelField{kStep, 2}));
  // With no rows, blocks is the only field, so moving from it returns it.
  EXPECT_EQ(NextPanelField(0, {kBlocks, 0}, false), (PanelField{kBlocks, 0}));
}

TEST(OptionsPanelKeysTest, F2OpensThePanelAndNoOtherKeyChanges) {
  for (const ControlLayout& control : MainWindowLayout().controls) {
    // F2 must open the panel whichever main-window control has the keys.
    EXPECT_EQ(DecideKey(Key::kF2, false, false, false, &control), KeyAction::kOpenOptionsPanel);
  }
  struct Row {
    Key key;
    bool shift, ctrl, alt;
    KeyAction action;
  };
  // Inside the panel, F2 and Esc both close it, Enter and Ctrl+Tab are swallowed, and Tab and
  // Shift+Tab move the focus.
  for (const Row& row : std::vector<Row>{
           {Key::kF2, false, false, false, KeyAction::kCloseWindow},
           {Key::kEscape, false, false, false, KeyAction::kCloseWindow},
           {Key::kEnter, false, false, false, KeyAction::kSwallow},
           {Key::kTab, false, false, false, KeyAction::kFocusNext},
           {Key::kTab, true, false, false, KeyAction::kFocusPrevious},
           {Key::kTab, false, true, false, KeyAction::kSwallow},
           {Key::kCharacter, false, false, true, KeyAction::kSwallow},
           {Key::kCharacter, false, false, false, KeyAction::kPassToControl},
           {Key::kOther, false, false, false, KeyAction::kPassToControl},
       }) {
    // The key is printed as a number so that a failing row can be told apart.
    EXPECT_EQ(DecidePanelKey(row.key, row.shift, row.ctrl, row.alt), row.action)
        << static_cast<int>(row.key);
  }
}

TEST(OptionsPanelPlaceTest, BesideTheMainWindowWhereTheScreenHasRoom) {
  struct Row {
    const char* name;
    ScreenRect main_frame, work_area;
    Point place;
  };
  // Rectangles are {x, y, width, height}, as the traced cases confirm.
  const ScreenRect panel{0, 0, 420, 380};
  for (const Row& row : std::vector<Row>{
           {"right", {229, 154, 566, 459}, {0, 0, 1280, 1024}, {795, 154}},
           {"left", {700, 100, 566, 459}, {0, 0, 1280, 1024}, {280, 100}},
           {"against the right edge", {229, 154, 566, 459}, {0, 0, 1024, 768}, {604, 154}},
           {"moved up from the bottom", {0, 700, 566, 459}, {0, 0, 1280, 1024}, {566, 644}},
           {"never above the top", {0, -50, 566, 459}, {0, 30, 1280, 300}, {566, 30}},
           {"a second screen", {1400, 100, 566, 459}, {1280, 0, 1920, 1080}, {1966, 100}},
       }) {
    // Traced: "right" puts the panel at 229+566=795. "left" finds 1266+420 past 1280, so it places
    // the panel at 700-420=280. "against the right edge" fits neither side and is pinned at
    // 1024-420=604. "moved up" lifts y from 700 to 1024-380=644. "never above the top" keeps y at
    // the work area's top of 30.
    const Point place = PanelPosition(row.main_frame, panel, row.work_area);
    EXPECT_EQ(place.x, row.place.x) << row.name;
    EXPECT_EQ(place.y, row.place.y) << row.name;
  }
}

}  // namespace
}  // namespace cmdgen
