#include "generation/value_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "generation/run_plan.h"
#include "tests/generation/random_inputs.h"
#include "tests/support/literal_procedure.h"

namespace cmdgen {
namespace {

using Strings = std::vector<std::string>;
using Cause = OptionProblem::Cause;

// The rows of a list text, as SplitList cuts them.
TEST(SplitList, CutsLinesAndColumns) {
  struct Case {
    std::string text;
    ListShape shape;
    Strings values;
  };
  const std::vector<Case> cases = {
      {"", {0, 1, 0, 0}, {}},
      {"\xEF\xBB\xBF", {0, 1, 0, 0}, {}},
      {"\n", {1, 1, 0, 0}, {""}},
      {"a", {1, 1, 0, 0}, {"a"}},
      // One final line break is dropped, a second one is an empty line.
      {"a\n\n", {2, 1, 0, 0}, {"a", ""}},
      {"a\r\nb\rc\nd\r", {4, 1, 0, 0}, {"a", "b", "c", "d"}},
      {"\r\r\n\n", {3, 1, 0, 0}, {"", "", ""}},
      // Only a byte order mark at the very start goes.
      {"\xEF\xBB\xBFx\n\xEF\xBB\xBFy", {2, 1, 0, 0}, {"x", "\xEF\xBB\xBFy"}},
      {"sw1\t10.0.0.1\tBJ\r\nsw2\t\t\r\n", {2, 3, 0, 0}, {"sw1", "10.0.0.1", "BJ", "sw2", "", ""}},
      {"\t", {1, 2, 0, 0}, {"", ""}},
      // cp936 bytes, a trail byte 0x5C included, stay as they are.
      {"\xD6\xD0\t\x81\x5C\n", {1, 2, 0, 0}, {"\xD6\xD0", "\x81\x5C"}},
      // The first line sets the columns; the first line that differs is told.
      {"a\tb\nc\nd\te\tf\n", {3, 2, 2, 1}, {}},
      {"a\n\nb\tc", {3, 1, 3, 2}, {}},
  };
  for (const Case& c : cases) {
    const ListTable table = SplitList(c.text);
    EXPECT_EQ(table.shape, c.shape) << testing::PrintToString(c.text);
    EXPECT_EQ(Strings(table.values.begin(), table.values.end()), c.values)
        << testing::PrintToString(c.text);
  }
}

Strings Blocks(const RunPlan& plan) {
  Strings blocks;
  plan.Generate([&](std::string_view block) { blocks.emplace_back(block); });
  return blocks;
}

// The run's text with its line ends, as the pieces give it.
std::string Pieces(const RunPlan& plan, LineEnd line_end, std::size_t piece_size) {
  std::string text;
  plan.GeneratePieces(
      line_end, [&](std::string_view piece) { text.append(piece); }, piece_size);
  return text;
}

std::uint64_t LineBreaksOf(const Strings& blocks, LineEnd line_end) {
  std::string text;
  for (const std::string& block : blocks) text += block + std::string(LineEndText(line_end));
  return CountLineBreaks(text);
}

struct ListRun {
  std::string tmpl;
  std::string start;
  std::string end;
  RunOptions options;
  Encoding encoding = Encoding::kUtf8;
};

// Checks a run against the plain reference: the blocks, the pieces, both
// measures and the line breaks, for both line ends.
void ExpectMatchesReference(const ListRun& run, const std::string& where) {
  const Strings expected =
      test_support::LiteralRunWithOptions(run.tmpl, run.start, run.end, run.options, run.encoding);
  const RunPlan plan(run.tmpl, run.start, run.end, run.encoding, run.options);
  ASSERT_FALSE(plan.option_problem()) << where;
  EXPECT_EQ(Blocks(plan), expected) << where;
  for (const LineEnd line_end : {LineEnd::kLf, LineEnd::kCrLf}) {
    std::string joined;
    for (const auto& block : expected) joined += block + std::string(LineEndText(line_end));
    EXPECT_EQ(Pieces(plan, line_end, 1 + joined.size() % 37), joined) << where;
    const RunMeasure exact{static_cast<std::int64_t>(expected.size()), joined.size(),
                           LineBreaksOf(expected, line_end), true};
    if (expected.empty()) continue;
    EXPECT_EQ(plan.MeasureExactly(line_end), exact) << where;
    const RunMeasure quick = plan.Measure(line_end);
    EXPECT_EQ(quick.blocks, exact.blocks) << where;
    if (quick.exact) {
      EXPECT_EQ(quick, exact) << where;
    } else {
      EXPECT_GE(quick.bytes, exact.bytes) << where;
      EXPECT_GE(quick.line_breaks, exact.line_breaks) << where;
    }
  }
}

RunOptions WithLists(std::vector<ValueList> lists, std::optional<std::int64_t> blocks = {},
                     std::vector<PlaceholderOptions> placeholders = {}) {
  return {.placeholders = std::move(placeholders), .blocks = blocks, .lists = std::move(lists)};
}

// What lists make, one row each; every row is also checked against the
// plain reference, the pieces and the measures.
TEST(RunPlanLists, Examples) {
  struct Case {
    ListRun run;
    Strings blocks;
  };
  const std::vector<Case> cases = {
      // Descriptions per port; the list has more lines than the run takes.
      {{"interface GigabitEthernet1/0/{1}\n description {2}", "1", "",
        WithLists({{2, "to-core-sw1\nto-core-sw2\r\nAP-3F-east\n"}}, 2)},
       {"interface GigabitEthernet1/0/1\n description to-core-sw1",
        "interface GigabitEthernet1/0/2\n description to-core-sw2"}},
      // A table fills {1}..{3}, one row per block; its lines make the blocks.
      {{"hostname {1}\nip {2}\nsite {3}", "", "",
        WithLists({{1, "\xEF\xBB\xBFsw1\t10.0.0.1\tBJ\r\nsw2\t10.0.0.2\tSH\r\n"}})},
       {"hostname sw1\nip 10.0.0.1\nsite BJ", "hostname sw2\nip 10.0.0.2\nsite SH"}},
      // Counted and listed placeholders side by side; an empty line is an
      // empty value.
      {{"{1}:{2}:{3}", "7,,100", "9", WithLists({{2, "a\n\nc\n"}})},
       {"7:a:100", "8::101", "9:c:102"}},
      // every and cycle, as for numbers.
      {{"{1}/{2}", "", "",
        WithLists({{1, "a\nb"}, {2, "x\ny\nz"}}, 6, {{.every = 3}, {.cycle = 2}})},
       {"a/x", "a/y", "a/x", "b/y", "b/x", "b/y"}},
      {{"{1}", "", "", WithLists({{1, "a\nb"}}, std::nullopt, {{.every = 2}})},
       {"a", "a", "b", "b"}},
      // A value holding its own placeholder stays as it is; one holding a
      // later placeholder is completed in that placeholder's round.
      {{"{2}|{1}", "", "", WithLists({{1, "{1}{2}"}, {2, "{2}"}})}, {"{2}|{1}{2}"}},
      {{"{1}-{3}", ",,7", "", WithLists({{1, "x{3}\ny"}})}, {"x7-7", "y-8"}},
      // A value completes a placeholder with the template's braces.
      {{"{{1}}", ",5", "", WithLists({{1, "2\n1"}})}, {"5", "{1}"}},
      {{"{1}2}", ",5", "", WithLists({{1, "{"}})}, {"5"}},
      // A value takes tabs of no other meaning than separating columns, and
      // the bytes of any encoding.
      {{"[{1}]", "", "", WithLists({{1, "\xD6\xD0\xCE\xC4\n\xE4\xB8\xAD"}})},
       {"[\xD6\xD0\xCE\xC4]", "[\xE4\xB8\xAD]"}},
      // In code page 936 a value ending in a lead byte takes the "{" after it
      // into its character, so a later round does not see the placeholder.
      {{"{1}{2}", ",5", "", WithLists({{1, "\x81\nok"}}), Encoding::kDoubleByte},
       {"\x81{2}", "ok6"}},
      {{"{1}{2}", ",5", "", WithLists({{1, "\x81\nok"}})},
       {"\x81"
        "5",
        "ok6"}},
      // Empty values between a CR and an LF of the template make one CR LF.
      {{"a\r{1}\nb\r{1}", "", "", WithLists({{1, "x\n\n\ny"}})},
       {"a\rx\nb\rx", "a\r\nb\r", "a\r\nb\r", "a\ry\nb\ry"}},
      {{"a\r{1}{2}\n", "", "", WithLists({{1, "\t\nx\t\n\ty"}})}, {"a\r\n", "a\rx\n", "a\ry\n"}},
  };
  for (const Case& c : cases) {
    const std::string where = testing::PrintToString(c.run.tmpl);
    const RunPlan plan(c.run.tmpl, c.run.start, c.run.end, c.run.encoding, c.run.options);
    ASSERT_FALSE(plan.option_problem()) << where;
    EXPECT_EQ(Blocks(plan), c.blocks) << where;
    ExpectMatchesReference(c.run, where);
  }
}

TEST(RunPlanLists, SaysWhyTheyCannotMakeARun) {
  struct Case {
    ListRun run;
    OptionProblem problem;
  };
  const auto problem = [](Cause cause, std::size_t placeholder, std::size_t list = 0,
                          std::int64_t line = 0, std::int64_t count = 0,
                          std::int64_t expected = 0) {
    OptionProblem p{.cause = cause, .placeholder = placeholder, .list = list};
    p.line = line;
    p.count = count;
    p.expected = expected;
    return p;
  };
  const std::vector<Case> cases = {
      {{"{1}", "", "", WithLists({{0, "a"}})}, problem(Cause::kListPlaceholderOutOfRange, 0)},
      {{"{1}", "", "", WithLists({{kMaxListPlaceholder + 1, "a"}})},
       problem(Cause::kListPlaceholderOutOfRange, kMaxListPlaceholder + 1)},
      {{"{1}", "", "", WithLists({{1, "a\tb\nc\n"}})}, problem(Cause::kListRagged, 1, 0, 2, 1, 2)},
      {{"{1}", "", "", WithLists({{2, "a\tb"}, {1, "x"}, {3, "y"}})},
       problem(Cause::kListsOverlap, 3, 2)},
      // The short list names its lines and the lines the run needs.
      {{"{1}{2}", "1", "", WithLists({{2, "a\nb\nc"}}, 4)},
       problem(Cause::kListTooShort, 2, 0, 0, 3, 4)},
      {{"{1}{2}", "", "", WithLists({{1, "a\nb"}, {2, "x"}})},
       problem(Cause::kListTooShort, 2, 1, 0, 1, 2)},
      {{"{1}{2}", "", "",
        WithLists({{2, "a\nb"}, {1, "x\ny\nz\nw\nv"}}, std::nullopt, {{}, {.every = 2}})},
       problem(Cause::kListTooShort, 2, 0, 0, 2, 3)},
      {{"{1}", "", "", WithLists({{3, "a"}, {2, "x\ty"}})}, problem(Cause::kListsOverlap, 3, 1)},
      {{"{1}{2}", "1", "", WithLists({{2, "a\nb"}}, 5, {{}, {.every = 2, .cycle = 3}})},
       problem(Cause::kListTooShort, 2, 0, 0, 2, 3)},
      {{"{1}{2}", "1,x", "", WithLists({{2, "a"}}, 1)}, problem(Cause::kStartForList, 2, 0)},
      {{"{1}{2}", "1", "", WithLists({{2, "a"}}, 1, {{}, {.step = 2}})},
       problem(Cause::kStepForList, 2, 0)},
      {{"{1}{2}", "1", "", WithLists({{2, "a"}}, 1, {{}, {.width = 3}})},
       problem(Cause::kFormatForList, 2, 0)},
      {{"{1}", "", "5", WithLists({{2, "b"}, {1, "a"}})}, problem(Cause::kEndWithList, 1, 1)},
      {{"{1}", "", "", WithLists({{1, "a"}}, std::nullopt, {{.step = 0}})},
       problem(Cause::kStepForList, 1, 0)},
      {{"{1}", "", "", WithLists({{1, "a"}}, std::nullopt, {{.cycle = 2}})},
       problem(Cause::kCycleWithEnd, 1)},
      // Lines times every beyond the blocks that a run makes: refused, not
      // cut short; -n asks for fewer.
      {{"{1}", "", "", WithLists({{1, "a\nb"}}, std::nullopt, {{.every = 1073741825}})},
       problem(Cause::kTooManyBlocks, 1, 0, 0, 2)},
      // A placeholder before or between lists needs a start member.
      {{"{1}{2}", "", "", WithLists({{2, "a"}}, 1)}, problem(Cause::kNoValues, 1)},
      {{"{3}", "1", "", WithLists({{3, "a"}}, 1)}, problem(Cause::kNoValues, 2)},
  };
  for (const Case& c : cases) {
    const RunPlan plan(c.run.tmpl, c.run.start, c.run.end, c.run.encoding, c.run.options);
    ASSERT_TRUE(plan.option_problem()) << testing::PrintToString(c.run.options.lists[0].text);
    const OptionProblem& got = *plan.option_problem();
    EXPECT_EQ(std::tie(got.cause, got.placeholder, got.list, got.line, got.count, got.expected),
              std::tie(c.problem.cause, c.problem.placeholder, c.problem.list, c.problem.line,
                       c.problem.count, c.problem.expected))
        << "case " << &c - cases.data();
    EXPECT_EQ(plan.blocks(), 0);
  }
  // The blocks asked for by the list of {1}: 2 lines of 1073741825 blocks.
  const RunPlan too_many("{1}", "", "", Encoding::kUtf8,
                         WithLists({{1, "a\nb"}}, std::nullopt, {{.every = 1073741825}}));
  ASSERT_TRUE(too_many.option_problem());
  EXPECT_EQ(too_many.option_problem()->value, 2147483650.0);
  EXPECT_EQ(RunPlan("{1}", "", "", Encoding::kUtf8,
                    WithLists({{1, "a\nb"}}, kMaxBlocks, {{.every = 1073741825}}))
                .blocks(),
            kMaxBlocks);
  EXPECT_EQ(RunPlan("{1}", "", "", Encoding::kUtf8,
                    WithLists({{1, "a\nb"}}, std::nullopt, {{.every = 1073741824}}))
                .blocks(),
            kMaxBlocks);
  // A list is bounded as a template is.
  RunOptions options;
  options.lists.push_back({1, std::string(kMaxListBytes + 1, 'x')});
  const RunPlan large("{1}", "", "", Encoding::kUtf8, std::move(options));
  ASSERT_TRUE(large.option_problem());
  EXPECT_EQ(large.option_problem()->cause, Cause::kListTooLarge);
}

TEST(RunPlanLists, LengthComesFromTheListOfTheFirstPlaceholder) {
  const RunPlan empty("{1}", "", "", Encoding::kUtf8, WithLists({{1, "\xEF\xBB\xBF"}}));
  ASSERT_FALSE(empty.option_problem());
  EXPECT_EQ(empty.blocks(), 0);
  ASSERT_TRUE(empty.why_no_block());
  EXPECT_EQ(empty.why_no_block()->cause, NoBlock::Cause::kEmptyList);
  // -n asks for fewer blocks, or more with a cycle.
  EXPECT_EQ(Blocks(RunPlan("{1}", "", "", Encoding::kUtf8, WithLists({{1, "a\nb\nc"}}, 2))),
            (Strings{"a", "b"}));
  EXPECT_EQ(
      Blocks(RunPlan("{1}", "", "", Encoding::kUtf8, WithLists({{1, "a\nb"}}, 5, {{.cycle = 2}}))),
      (Strings{"a", "b", "a", "b", "a"}));
  EXPECT_EQ(RunPlan("{1}", "", "", Encoding::kUtf8,
                    WithLists({{1, "a"}}, std::nullopt, {{.every = kMaxBlocks}}))
                .blocks(),
            kMaxBlocks);
  EXPECT_TRUE(RunPlan("{1}{2}", "", "", Encoding::kUtf8, WithLists({{1, "a\tb"}})).TakesList(2));
  EXPECT_FALSE(RunPlan("{1}{2}", "1", "", Encoding::kUtf8, WithLists({{2, "a"}}, 1)).TakesList(1));
}

// Long runs of lists are measured without being made where no value can
// complete a placeholder.
TEST(RunPlanLists, MeasuresLongRunsByRule) {
  const RunPlan plan("a\r{1}\n{2}", "", "", Encoding::kUtf8,
                     WithLists({{1, "\nxy\n"}, {2, "p\nq\nr\n"}}, kMaxBlocks,
                               {{.every = 3, .cycle = 2}, {.cycle = 3}}));
  ASSERT_FALSE(plan.option_problem());
  // Index i of {1} is taken by blocks 3i .. 3i + 2 in passes of 6 blocks:
  // kMaxBlocks = 6q + 2, so "" is taken 3q + 2 times and "xy" 3q times.
  const std::uint64_t q = (std::uint64_t{1} << 31) / 6;
  const RunMeasure measure = plan.Measure(LineEnd::kLf);
  EXPECT_TRUE(measure.exact);
  EXPECT_EQ(measure.bytes, (std::uint64_t{1} << 31) * 5 + 3 * q * 2);
  EXPECT_EQ(measure.line_breaks, (std::uint64_t{1} << 31) * 3 - (3 * q + 2));
}

// Where a value can complete a placeholder, a run too long to be made for a
// quick measure is bounded, and counted exactly by making it.
TEST(RunPlanLists, BoundsRunsWhoseValuesCompletePlaceholders) {
  const RunPlan plan(
      "a\r{1}\n{2}|{3}", ",,x", "", Encoding::kUtf8,
      WithLists({{1, "\n{3}\n{2}{2}\n"}, {2, "1\n22\n"}}, 300000, {{.cycle = 3}, {.cycle = 2}}));
  ASSERT_FALSE(plan.option_problem());
  std::string text;
  plan.GeneratePieces(LineEnd::kLf, [&](std::string_view piece) { text.append(piece); });
  const RunMeasure quick = plan.Measure(LineEnd::kLf);
  EXPECT_FALSE(quick.exact);
  EXPECT_GE(quick.bytes, text.size());
  EXPECT_GE(quick.line_breaks, CountLineBreaks(text));
  EXPECT_EQ(plan.MeasureExactly(LineEnd::kLf),
            (RunMeasure{300000, text.size(), CountLineBreaks(text), true}));
  // Block 0 joins the CR and the LF around its empty value; block 1 takes
  // "{3}" and block 2 "{2}{2}", completed in the rounds of {3} and {2}.
  EXPECT_TRUE(text.starts_with("a\r\n1|0\na\r1\n22|1\na\r11\n1|2\n")) << text.substr(0, 40);
}

// Seeded random lists (empty lines, CR LF, lone CRs, a byte order mark,
// cp936 bytes, tabs, values holding braces and placeholders) on random
// templates, start lists and every/cycle, against the plain reference.
TEST(RunPlanLists, MatchTheReferenceOnRandomInput) {
  std::mt19937 random(2626);
  static const Strings values = {
      "",   "a",     "to-core-sw1", "{1}",          "{2}",      "{3}",
      "{",  "}",     "2",           "12",           "\xD6\xD0", "\x81",
      "1}", "x{2}y", " ",           "\xE4\xB8\xAD", "{{1}}",    "\xEF\xBB\xBF"};
  static const Strings breaks = {"\n", "\r\n", "\r"};
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    ListRun run;
    run.tmpl = test_support::RandomTemplate(random);
    if (random() % 3 == 0) run.tmpl += "\r{2}\n";
    run.encoding = random() % 2 == 0 ? Encoding::kUtf8 : Encoding::kDoubleByte;
    const std::size_t lists = 1 + random() % 2;
    std::size_t next = 1 + random() % 2;
    for (std::size_t l = 0; l < lists; ++l) {
      const std::size_t columns = 1 + random() % 3;
      const std::size_t rows = random() % 6;
      std::string text = random() % 5 == 0 ? "\xEF\xBB\xBF" : "";
      for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
          if (c > 0) text += '\t';
          text += values[random() % values.size()];
        }
        if (r + 1 < rows || random() % 2 == 0) text += breaks[random() % breaks.size()];
      }
      run.options.lists.push_back({next, text});
      next += columns + random() % 2;
    }
    // Start members for the placeholders without a list.
    for (std::size_t k = 1; k < next; ++k) {
      if (k > 1) run.start += ',';
      bool listed = false;
      for (const ValueList& list : run.options.lists) {
        listed |=
            k >= list.placeholder && k < list.placeholder + SplitList(list.text).shape.columns;
      }
      if (!listed) run.start += std::to_string(static_cast<int>(random() % 30) - 5);
    }
    run.options.placeholders.resize(next);
    for (PlaceholderOptions& placeholder : run.options.placeholders) {
      if (random() % 3 == 0) placeholder.every = 1 + static_cast<std::int64_t>(random() % 3);
      if (random() % 3 == 0) placeholder.cycle = 1 + static_cast<std::int64_t>(random() % 3);
    }
    if (random() % 2 == 0) run.options.blocks = static_cast<std::int64_t>(random() % 8);
    if (!run.options.blocks) run.options.placeholders.front().cycle.reset();
    if (run.options.lists.front().placeholder != 1 && !run.options.blocks) run.end = "12";
    const RunPlan plan(run.tmpl, run.start, run.end, run.encoding, run.options);
    // Short lists are the problems' part.
    if (plan.option_problem()) {
      ASSERT_EQ(plan.option_problem()->cause, Cause::kListTooShort);
      continue;
    }
    ++checked;
    ExpectMatchesReference(run, testing::PrintToString(run.tmpl) + " | " + run.start + " | " +
                                    testing::PrintToString(run.options.lists.front().text));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace cmdgen
