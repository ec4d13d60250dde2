// The worked examples in the doc comments of the window core's headers, each
// checked as it is written there. The table holds each example's text beside
// its check, and a second test reads the headers, so that an example changed,
// added or dropped in a header without its row here fails.
#include <gtest/gtest.h>

#include <sys/resource.h>  // setrlimit, the address-space limit
#include <unistd.h>        // sysconf, the page size

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fake_window_port.h"
#include "tests/support/worked_examples.h"
#include "window/allocation.h"
#include "window/box_memory.h"
#include "window/commands.h"
#include "window/keys.h"
#include "window/layout.h"
#include "window/options_panel.h"
#include "window/paste.h"
#include "window/platform/memory.h"
#include "window/platform/memory_linux.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

// Converts a control name to its position in MainWindowLayout().controls by subtracting the
// vector's data pointer from the pointer FindControl returns. The tab-order checks compare
// indices, so they build their expected values with this instead of hard-coding positions. Pointer
// subtraction is defined only when both pointers point into the same array.
std::size_t IndexOf(std::string_view name) {
  return static_cast<std::size_t>(FindControl(MainWindowLayout(), name) -
                                  MainWindowLayout().controls.data());
}

// Sets the address-space limit `room` bytes above what the process holds,
// then ends it with status 0 if AvailableMemory tells no more than `room`
// (and something), 1 if it tells more, 2 if the limit could not be set.
[[noreturn]] void ExitWhetherAvailableMemoryKeepsUnder(std::uint64_t room) {
  // In /proc/self/statm the first field is the process's total program size in pages. If the file
  // cannot be read, pages stays 0, and the next check turns that into exit status 2.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  // Converts pages to bytes. For example, 5000 pages of 4096 bytes gives 20,480,000 bytes held.
  const std::uint64_t held = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  rlimit limit{};
  // Sets the soft and hard limits to the same value, so the child cannot raise its own ceiling.
  // With room = 256 MiB and the 20,480,000 bytes above, the limit is 20,480,000 + 268,435,456 =
  // 288,915,456 bytes.
  limit.rlim_cur = limit.rlim_max = held + room;
  // Status 2 keeps a failed setup apart from a wrong answer, which exits with 1. std::_Exit ends
  // the child without running destructors or atexit handlers, so nothing in the forked test
  // framework tears down twice.
  if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
  // The call is made only after the limit is in force, so the figure it returns is the one
  // measured under the cap.
  const std::optional<std::uint64_t> available = AvailableMemory();
  // Passes only if a value is returned, it is above zero and it does not exceed room. A nullopt or
  // a 0 both give status 1.
  std::_Exit(available && *available > 0 && *available <= room ? 0 : 1);
}

// A function-local static, so the table is built once on first use and shared by both tests. Each
// key is the example's text exactly as a header writes it, which is what lets the second test
// match rows to headers by string. std::map runs the checks in key order, not listing order, so
// each lambda must build its own state. If the list repeated a key, the map would keep only the
// first row.
const std::map<std::string, std::function<void()>>& Checks() {
  static const std::map<std::string, std::function<void()>> checks{
      {R"(QtBoxMemory(0, 1000, 10) -> 10560)",
       [] { EXPECT_EQ(QtBoxMemory(0, 1000, 10), std::optional<std::uint64_t>(10560)); }},
      {R"(Win32EditMemory(0, 1000, 10) -> 4080)",
       [] { EXPECT_EQ(Win32EditMemory(0, 1000, 10), std::optional<std::uint64_t>(4080)); }},
      {R"(RunCommand(CommandId::kClearOutput, port) -> port.SetContent(EditBoxId::kOutput, ""))",
       [] {
         FakeWindowPort port;
         // Fills the output box first so that the clear command has something to erase. The
         // starts_with check proves the box really was filled.
         GenerateIntoOutput(port);
         EXPECT_TRUE(port.boxes[EditBoxId::kOutput].starts_with(
             "vlan 1124\r\nport Ethernet0/0/1\r\nquit\r\n"));
         // Drops the calls made while generating, so the next expectation counts only what
         // kClearOutput does: exactly one write to the output box.
         port.calls.clear();
         RunCommand(CommandId::kClearOutput, port);
         EXPECT_EQ(port.calls, std::vector<std::string>{"set output"});
         EXPECT_EQ(port.boxes[EditBoxId::kOutput], "");
       }},
      {R"(DecideKey(Key::kEnter, false, false, false, FindControl(MainWindowLayout(), "按钮1")) -> KeyAction::kSwallow)",
       [] {
         EXPECT_EQ(
             DecideKey(Key::kEnter, false, false, false, FindControl(MainWindowLayout(), "按钮1")),
             KeyAction::kSwallow);
       }},
      {R"(DecideKey(Key::kCharacter, false, false, true, FindControl(MainWindowLayout(), "编辑框1")) -> KeyAction::kSwallow)",
       [] {
         EXPECT_EQ(DecideKey(Key::kCharacter, false, false, true,
                             FindControl(MainWindowLayout(), "编辑框1")),
                   KeyAction::kSwallow);
       }},
      {R"(DecideKey(Key::kF2, false, false, false, nullptr) -> KeyAction::kOpenOptionsPanel)",
       [] {
         EXPECT_EQ(DecideKey(Key::kF2, false, false, false, nullptr), KeyAction::kOpenOptionsPanel);
       }},
      {R"(PanelFieldLabel(PanelFieldKind::kCycle) -> "循环")",
       [] { EXPECT_EQ(PanelFieldLabel(PanelFieldKind::kCycle), "循环"); }},
      {R"(PanelAccessibleName({PanelFieldKind::kFormat, 2}) -> "{2} 格式")",
       [] {
         EXPECT_EQ(PanelAccessibleName({PanelFieldKind::kFormat, 2}), "{2} 格式");
       }},
      {R"(FormatItems()[0].label -> "十进制")",
       [] { EXPECT_EQ(FormatItems()[0].label, "十进制"); }},
      {R"(FormatItems()[FormatItemOf(NumberBase::kIp4, false, 0)].label -> "IPv4 地址")",
       [] {
         EXPECT_EQ(FormatItems()[FormatItemOf(NumberBase::kIp4, false, 0)].label, "IPv4 地址");
       }},
      {R"(OptionsPanelLayout().caption -> "运行选项")",
       [] { EXPECT_EQ(OptionsPanelLayout().caption, "运行选项"); }},
      {R"(kPagePanelNote.starts_with("“运行选项”开关") -> true)",
       [] { EXPECT_TRUE(kPagePanelNote.starts_with("“运行选项”开关")); }},
      {R"(PanelRowCount("1124,1") -> 2; PanelRowCount("") -> 0)",
       [] {
         // An empty list counts as zero rows, not one. "1124,1" has two comma-separated entries.
         EXPECT_EQ(PanelRowCount("1124,1"), 2u);
         EXPECT_EQ(PanelRowCount(""), 0u);
       }},
      {R"(PanelTabOrder(1) -> {{kStep, 1}, {kFormat, 1}, {kEvery, 1}, {kCycle, 1}, {kBlocks, 0}})",
       [] {
         using enum PanelFieldKind;
         // Placeholder 1's four fields come first, then the kBlocks field, which carries index 0.
         const std::vector<PanelField> order = {
             {kStep, 1}, {kFormat, 1}, {kEvery, 1}, {kCycle, 1}, {kBlocks, 0}};
         EXPECT_EQ(PanelTabOrder(1), order);
       }},
      {R"(NextPanelField(1, {PanelFieldKind::kCycle, 1}, false) -> {kBlocks, 0})",
       [] {
         // Tabbing forward (false) from the last field of placeholder 1 lands on the kBlocks
         // field.
         EXPECT_EQ(NextPanelField(1, {PanelFieldKind::kCycle, 1}, false),
                   (PanelField{PanelFieldKind::kBlocks, 0}));
       }},
      {R"(DecidePanelKey(Key::kF2, false, false, false) -> KeyAction::kCloseWindow)",
       [] { EXPECT_EQ(DecidePanelKey(Key::kF2, false, false, false), KeyAction::kCloseWindow); }},
      {R"(PanelPosition({229, 154, 566, 459}, {0, 0, 420, 380}, {0, 0, 1280, 1024}) -> {795, 154})",
       [] {
         // The expected x, 795, equals 229 + 566, and y keeps the first rectangle's 154.
         const Point place =
             PanelPosition({229, 154, 566, 459}, {0, 0, 420, 380}, {0, 0, 1280, 1024});
         EXPECT_EQ(place.x, 795);
         EXPECT_EQ(place.y, 154);
       }},
      {R"(OptionsPanelState().shown() -> false)",
       [] { EXPECT_FALSE(OptionsPanelState().shown()); }},
      {R"(SetFieldText({PanelFieldKind::kStep, 1}, "4"), then FieldText({kStep, 1}) -> "4")",
       [] {
         OptionsPanelState state;
         state.SetFieldText({PanelFieldKind::kStep, 1}, "4");
         EXPECT_EQ(state.FieldText({PanelFieldKind::kStep, 1}), "4");
       }},
      {R"(With {1} 步长 "4" and {1} 格式 IPv4: PanelRunOptions(state, 1).options.placeholders -> {{.step = 4, .base = NumberBase::kIp4}})",
       [] {
         OptionsPanelState state;
         state.SetFieldText({PanelFieldKind::kStep, 1}, "4");
         // Only placeholder 1 is configured, so the expected vector below holds a single entry.
         // Its unnamed members take their defaults from the designated initializers.
         state.SetFormat(1, FormatItemOf(NumberBase::kIp4, false, 0));
         const std::vector<PlaceholderOptions> expected = {{.step = 4, .base = NumberBase::kIp4}};
         EXPECT_EQ(PanelRunOptions(state, 1).options.placeholders, expected);
       }},
      {R"(PanelProblemFor({OptionProblem::Cause::kEveryOutOfRange, 2}, options) -> {{kEvery, 2}, "{2} 重复：须为 1 到 2147483648 的整数。"})",
       [] {
         // A default RunOptions is passed, so the range in the message comes from defaults.
         EXPECT_EQ(PanelProblemFor({OptionProblem::Cause::kEveryOutOfRange, 2}, RunOptions{}),
                   (PanelProblem{{PanelFieldKind::kEvery, 2},
                                 "{2} 重复：须为 1 到 2147483648 的整数。"}));
       }},
      {R"(JudgePanel(state with {1} 步长 "abc", "vlan {1}", "1", "5").problem->message -> "{1} 步长：“abc”不是数字。")",
       [] {
         OptionsPanelState state;
         state.SetFieldText({PanelFieldKind::kStep, 1}, "abc");
         // The template, start and end arguments are ordinary values. The only bad input is the
         // step text "abc", so the problem reported must be that field's.
         EXPECT_EQ(JudgePanel(state, "vlan {1}", "1", "5").problem->message,
                   "{1} 步长：“abc”不是数字。");
       }},
      {R"(PanelRefusal({{kStep, 1}, "{1} 步长：“abc”不是数字。"}) -> "{1} 步长：“abc”不是数字。\r\n\r\n已取消，输出框未作改动。")",
       [] {
         EXPECT_EQ(PanelRefusal({{PanelFieldKind::kStep, 1}, "{1} 步长：“abc”不是数字。"}),
                   "{1} 步长：“abc”不是数字。\r\n\r\n已取消，输出框未作改动。");
       }},
      {R"(FirstInTabOrder(MainWindowLayout()) -> index of 编辑框1)",
       [] { EXPECT_EQ(FirstInTabOrder(MainWindowLayout()), IndexOf("编辑框1")); }},
      {R"(NextInTabOrder(MainWindowLayout(), index of 按钮3, false) -> index of 编辑框1)",
       [] {
         EXPECT_EQ(NextInTabOrder(MainWindowLayout(), IndexOf("按钮3"), false), IndexOf("编辑框1"));
       }},
      {R"(MainWindowLayout().caption -> "Tarnwick——Oselmar")",
       [] { EXPECT_EQ(MainWindowLayout().caption, "Tarnwick——Oselmar"); }},
      {R"(FindEditBox(MainWindowLayout(), EditBoxId::kOutput)->name -> "编辑框2")",
       [] { EXPECT_EQ(FindEditBox(MainWindowLayout(), EditBoxId::kOutput)->name, "编辑框2"); }},
      {R"(EditBoxName(EditBoxId::kStartList) -> "编辑框_起始数")",
       [] { EXPECT_EQ(EditBoxName(EditBoxId::kStartList), "编辑框_起始数"); }},
      {R"(FindControl(MainWindowLayout(), "按钮1")->click -> CommandId::kGenerateIntoOutput)",
       [] {
         EXPECT_EQ(FindControl(MainWindowLayout(), "按钮1")->click, CommandId::kGenerateIntoOutput);
       }},
      {R"(TabOrder(MainWindowLayout()) -> indices of 编辑框1, 编辑框2, 按钮1, 编辑框_起始数, 编辑框_终止数, 按钮2, 按钮3)",
       [] {
         // Built from IndexOf so that reordering the controls vector does not change what this
         // check means.
         const std::vector<std::size_t> order = {IndexOf("编辑框1"),       IndexOf("编辑框2"),
                                                 IndexOf("按钮1"),         IndexOf("编辑框_起始数"),
                                                 IndexOf("编辑框_终止数"), IndexOf("按钮2"),
                                                 IndexOf("按钮3")};
         EXPECT_EQ(TabOrder(MainWindowLayout()), order);
       }},
      {R"(CentredPosition(MainWindowLayout(), 1024, 768) -> {229, 154})",
       [] {
         // 229 is (1024 − 566) / 2, and 154 is (768 − 459) / 2 with the half dropped. These match
         // the width and height used for the first rectangle at the panel-position check.
         const Point place = CentredPosition(MainWindowLayout(), 1024, 768);
         EXPECT_EQ(place.x, 229);
         EXPECT_EQ(place.y, 154);
       }},
      {R"(DecideRun({1'000'001, 38'000'038, 1'000'001}, 500 << 20, 8ull << 30) -> kAsk)",
       [] {
         // 500 << 20 (524,288,000) fits in an int. 8 GiB does not, hence the 8ull.
         EXPECT_EQ(DecideRun({1'000'001, 38'000'038, 1'000'001}, 500 << 20, 8ull << 30),
                   RunDecision::kAsk);
       }},
      {R"(ShowsBusyPointer({23, 874, 69}) -> false)",
       [] {
         EXPECT_FALSE(ShowsBusyPointer({23, 874, 69}));
       }},
      {R"(RunQuestion({2'000'000, 76'000'000, 6'000'000}) -> "本次将生成 2,000,000 个块（约 72 MiB 文本），可能需要很长时间，其间窗口无法操作。" "\r\n\r\n是否继续？")",
       [] {
         // 76,000,000 bytes divided by 1,048,576 is about 72.5, and the text shows it as "72 MiB".
         EXPECT_EQ(
             RunQuestion({2'000'000, 76'000'000, 6'000'000}),
             "本次将生成 2,000,000 个块（约 72 MiB 文本），可能需要很长时间，其间窗口无法操作。"
             "\r\n\r\n是否继续？");
       }},
      {R"(RunRefusal({10'000'000, 380'000'000, 30'000'000}, kRefuseMemory, 5ull << 30, 2ull << 30) -> "本次将生成 10,000,000 个块（约 362 MiB 文本），约需 5.0 GiB 内存，" "超出本机可用内存（约 2.0 GiB）。\r\n\r\n已取消，输出框未作改动。")",
       [] {
         // 380,000,000 bytes is about 362.4 MiB, shown as "362". The two ull shifts give exactly 5
         // and 2 GiB, shown with one decimal.
         EXPECT_EQ(RunRefusal({10'000'000, 380'000'000, 30'000'000}, RunDecision::kRefuseMemory,
                              5ull << 30, 2ull << 30),
                   "本次将生成 10,000,000 个块（约 362 MiB 文本），约需 5.0 GiB 内存，"
                   "超出本机可用内存（约 2.0 GiB）。\r\n\r\n已取消，输出框未作改动。");
       }},
      {R"(DecidePageRun({50'001, 1'950'039, 150'003}, PageSink::kOutputBox) -> kAsk)",
       [] {
         EXPECT_EQ(DecidePageRun({50'001, 1'950'039, 150'003}, PageSink::kOutputBox),
                   RunDecision::kAsk);
       }},
      {R"(ShowsPageBusy({4'094, 164'000, 12'282}) -> true)",
       [] {
         EXPECT_TRUE(ShowsPageBusy({4'094, 164'000, 12'282}));
       }},
      {R"(PageRunRefusal({10, 20 << 20, 10}, PageSink::kOutputBox) -> "本次将生成 10 个块（约 20 MiB 文本），超出输出框所能容纳的文本量。\r\n\r\n" "已取消，输出框未作改动。可点“保存为文件”（Ctrl+S）把全部内容直接存为文本文件。")",
       [] {
         // 20 << 20 is exactly 20 MiB, so the text shows a whole number.
         EXPECT_EQ(
             PageRunRefusal({10, 20 << 20, 10}, PageSink::kOutputBox),
             "本次将生成 10 个块（约 20 MiB 文本），超出输出框所能容纳的文本量。\r\n\r\n"
             "已取消，输出框未作改动。可点“保存为文件”（Ctrl+S）把全部内容直接存为文本文件。");
       }},
      {R"(PastedText("a\rb\nc\r\n", PasteTarget::kMultiLineBox) -> "a\r\nb\r\nc\r\n")",
       [] { EXPECT_EQ(PastedText("a\rb\nc\r\n", PasteTarget::kMultiLineBox), "a\r\nb\r\nc\r\n"); }},
      {R"(PastedText("1124,1\r\n1146", PasteTarget::kOneLineBox) -> "1124,1")",
       [] { EXPECT_EQ(PastedText("1124,1\r\n1146", PasteTarget::kOneLineBox), "1124,1"); }},
      {R"(FormatCount(1234567) -> "1,234,567")",
       [] { EXPECT_EQ(FormatCount(1234567), "1,234,567"); }},
      {R"(FormatBytes(3 << 20 | 1 << 19) -> "3.5 MiB"; FormatBytes(64 << 20) -> "64 MiB")",
       [] {
         // << binds tighter than |, so the first value is 3,145,728 + 524,288 = 3,670,016 bytes,
         // which is 3.5 MiB. A whole 64 MiB is printed without a decimal.
         EXPECT_EQ(FormatBytes(3 << 20 | 1 << 19), "3.5 MiB");
         EXPECT_EQ(FormatBytes(64 << 20), "64 MiB");
       }},
      // The machine's own figure cannot be foretold; under an address-space
      // limit it can, in a child process.
      {R"(AvailableMemory() under ulimit -v of what the process holds plus 256 MiB -> at most 268435456)",
       [] {
         // EXPECT_EXIT runs the helper in a child process, so the address-space limit never
         // touches the test runner. The empty pattern accepts any stderr. 256 << 20 is the
         // 268,435,456 written in the example.
         EXPECT_EXIT(ExitWhetherAvailableMemoryKeepsUnder(std::uint64_t{256} << 20),
                     ::testing::ExitedWithCode(0), "");
       }},
      {R"(LineAfter("a: 1\nb: 2\n", "b:") -> " 2")",
       [] {
         // The returned text begins right after the prefix, so the leading space is kept.
         EXPECT_EQ(detail::LineAfter("a: 1\nb: 2\n", "b:"), std::optional<std::string_view>(" 2"));
       }},
      {R"(ParseMemAvailable("MemTotal: 8 kB\nMemAvailable: 4 kB\n") -> 4096)",
       [] {
         // 4 kB becomes 4 × 1024 = 4096, so kB is read as 1024 bytes.
         EXPECT_EQ(detail::ParseMemAvailable("MemTotal: 8 kB\nMemAvailable: 4 kB\n"),
                   std::optional<std::uint64_t>(4096));
       }},
      {R"(ParseCgroupPath("0::/user.slice/session-2.scope\n") -> "/user.slice/session-2.scope")",
       [] {
         EXPECT_EQ(detail::ParseCgroupPath("0::/user.slice/session-2.scope\n"),
                   std::optional<std::string>("/user.slice/session-2.scope"));
       }},
      {R"(CgroupRoom("1073741824\n", "73741824\n") -> 1000000000)",
       [] {
         // The result is the first value minus the second: 1,073,741,824 − 73,741,824 =
         // 1,000,000,000.
         EXPECT_EQ(detail::CgroupRoom("1073741824\n", "73741824\n"),
                   std::optional<std::uint64_t>(1000000000));
       }},
      {R"(FakeWindowPort().GetContent(EditBoxId::kEndNumber) -> "1146")",
       [] { EXPECT_EQ(FakeWindowPort().GetContent(EditBoxId::kEndNumber), "1146"); }},
  };
  return checks;
}

// SCOPED_TRACE tags any failure with the example's text. The checks use EXPECT, so one failing row
// does not stop the rest from running.
TEST(HeaderExamplesTest, EveryExampleHolds) {
  for (const auto& [example, check] : Checks()) {
    SCOPED_TRACE(example);
    check();
  }
}

TEST(HeaderExamplesTest, TableMatchesTheHeaders) {
  // Scans the two header directories plus the fake port's header. Because an empty string is
  // expected, any text TableAgainstHeaders returns is printed as the failure, naming the rows and
  // examples that disagree.
  EXPECT_EQ(TableAgainstHeaders(
                WorkedExamplesIn({"window", "window/platform", "tests/support/fake_window_port.h"}),
                Checks()),
            "");
}

}  // namespace
}  // namespace cmdgen
