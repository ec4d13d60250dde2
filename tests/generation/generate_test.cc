
/*
 * Checks that three procedures produce identical blocks: the engine's GenerateCommands, the
 * literal reference, and a round-by-round run sized by the run plan. Parameterized tests run fixed
 * inputs and expected blocks through each of the three. Differential tests feed seeded random
 * templates, start lists and end numbers and compare the engine and the ordered run against the
 * literal procedure. A last test checks that a consumer returning false stops the run after its
 * third block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "generation/round_by_round_run.h"
#include "generation/run_plan.h"
#include "tests/generation/random_inputs.h"
#include "tests/support/literal_procedure.h"

namespace cmdgen {
namespace {

using test_support::GenerateCommands;

using Generator = void (*)(std::string_view, std::string_view, std::string_view, BlockConsumer,
                           Encoding);

// Input and output are the same as the fuzzer's Collect, with UTF-8 as the default encoding.
std::vector<std::string> Collect(Generator generate, std::string_view tmpl, std::string_view start,
                                 std::string_view end, Encoding encoding = Encoding::kUtf8) {
  std::vector<std::string> blocks;
  generate(
      tmpl, start, end, [&](std::string_view block) { blocks.emplace_back(block); }, encoding);
  return blocks;
}

// The run made round by round on any template, with the plan's number of
// blocks.
void GenerateOrdered(std::string_view tmpl, std::string_view start, std::string_view end,
                     BlockConsumer consume, Encoding encoding) {
  // Members come from the comma split, with no lists and default options. The block count is taken
  // from RunPlan, so this procedure tests block text rather than counting.
  const TextArray members = SplitText(start, ",", encoding);
  const detail::RunLists no_lists;
  detail::RoundByRoundRun(tmpl, members, no_lists, {}, RunPlan(tmpl, start, end, encoding).blocks(),
                          encoding)
      .GenerateBlocks(consume);
}

// The reference that every differential test compares against.
constexpr Generator kLiteral = &test_support::GenerateCommandsLiteral;

// Every test runs the engine's run, the ordered run on every template, and
// the step-by-step reference.
class GenerateCommandsTest : public ::testing::TestWithParam<Generator> {};

// Names follow the order of Values: index 0 is the engine, 1 the literal procedure and 2 the
// ordered run.
INSTANTIATE_TEST_SUITE_P(ThreeProcedures, GenerateCommandsTest,
                         ::testing::Values(&GenerateCommands, kLiteral, &GenerateOrdered),
                         [](const auto& param) {
                           return param.index == 0   ? "Engine"
                                  : param.index == 1 ? "Literal"
                                                     : "Ordered";
                         });

// 1124 to 1146 inclusive is 23 blocks. The second member starts at 1 and rises by one alongside
// the first.
TEST_P(GenerateCommandsTest, InitialContentsGiveTwentyThreeBlocks) {
  const auto blocks =
      Collect(GetParam(), "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "1146");
  ASSERT_EQ(blocks.size(), 23u);
  for (int j = 0; j < 23; ++j) {
    EXPECT_EQ(blocks[static_cast<std::size_t>(j)], "vlan " + std::to_string(1124 + j) +
                                                       "\r\nport Ethernet0/0/" +
                                                       std::to_string(1 + j) + "\r\nquit");
  }
}

struct Row {
  std::string tmpl;
  std::string start;
  std::string end;
  std::vector<std::string> blocks;
};

TEST_P(GenerateCommandsTest, EdgeCases) {
  // Rows expect no block when the end number lies below the first, or is empty, or the start list
  // is empty. An unmatched placeholder number stays as text. Chains like {{1}} are completed from
  // inner to outer, and 1e400 counts from 0 but writes "1.#INF".
  const std::vector<Row> rows = {
      {"vlan {1}", "5", "5", {"vlan 5"}},
      {"vlan {1}", "5", "4", {}},
      {"vlan {1}", "5.7", "7.9", {"vlan 5.7", "vlan 6.7", "vlan 7.7"}},
      {"vlan {1}", "-2.5", "1", {"vlan -2.5", "vlan -1.5", "vlan -0.5", "vlan 0.5"}},
      {"{1}/{2}", "1,0.5", "3", {"1/0.5", "2/1.5", "3/2.5"}},
      {"{1}-{1}", "7", "8", {"7-7", "8-8"}},
      {"{1} {3}", "1,2", "1", {"1 {3}"}},
      {"{0}{01}{ 1}{1}", "4", "4", {"{0}{01}{ 1}4"}},
      {"a{1}", "1,x,,y", "2", {"a1", "a2"}},
      {"{2}", "1,", "1", {"{2}"}},
      {"{2}", "1,,", "1", {"0"}},
      {"{10}", "1,2,3,4,5,6,7,8,9,50", "1", {"50"}},
      {"{1}{10}", "1,2,3,4,5,6,7,8,9", "1", {"1{10}"}},
      {"{{1}}", "2,7", "2", {"7"}},
      {"{{1}}", "2", "2", {"{2}"}},
      {"{{1}}", "1", "1", {"{1}"}},
      {"{{1}{2}}", "1,2,3,4,5,6,7,8,9,10,11,99", "1", {"99"}},
      {"{1{1}}", "1", "1", {"{11}"}},
      {"{1{1}}", "2,2,3,4,5,6,7,8,9,10,11,99", "2", {"99"}},  // "{12}" is completed
      {"", "1", "3", {"", "", ""}},
      {"x", "", "3", {}},
      {"x", ",", "3", {"x", "x", "x", "x"}},  // one empty member: first is 0
      {"x", "3", "", {}},
      {"x{1}", "abc", "1", {"x0", "x1"}},
      {"x{1}", "4294967297", "1", {"x4294967297"}},
      {"x", "1", "4294967296", {}},
      {"x", "0", "99999999999999999999", {"x"}},
      {"x{1}", "1124abc", "1124", {"x1124"}},
      {"x{1}", "1.5", "3", {"x1.5", "x2.5", "x3.5"}},
      {"x", "0", "1146.9", std::vector<std::string>(1147, "x")},
      {"{1}", "1e400", "1", {"1.#INF", "1.#INF"}},  // first is 0
      {"{1}{1}{2}", "9,10", "10", {"9910", "101011"}},
      {"{1}{2}", "1,2", "1", {"12"}},  // adjacent placeholders form no new one
      {"<{1}>", "998", "1001", {"<998>", "<999>", "<1000>", "<1001>"}},
      {"{1} {2}", "9,9999999999998", "11", {"9 9999999999998", "10 9999999999999", "11 1e+013"}},
      {"{1}", "-2", "0", {"-2", "-1", "0"}},
      {"{12}{1}2}", "3,4,5,6,7,8,9,10,11,12,13,14", "4", {"1432}", "1542}"}},
  };
  // EXPECT keeps going, so every failing row is reported with its inputs.
  for (const auto& row : rows) {
    EXPECT_EQ(Collect(GetParam(), row.tmpl, row.start, row.end), row.blocks)
        << row.tmpl << " | " << row.start << " | " << row.end;
  }
}

TEST_P(GenerateCommandsTest, CodePageWalkKeepsHiddenBracesAndCommas) {
  // In this encoding some lead bytes join the next byte into one character, which is what the
  // cases below rely on.
  const auto d = Encoding::kDoubleByte;
  // 0x81 0x7B is one character, so "{1}" after 0x81 is no placeholder.
  EXPECT_EQ(Collect(GetParam(), "\x81{1}|{1}", "5", "5", d),
            (std::vector<std::string>{"\x81{1}|5"}));
  // A Chinese character before "{1}" and a full-width start number.
  EXPECT_EQ(Collect(GetParam(), "\xD6\xD0{1}", "\xA3\xB1\xA3\xB2", "13", d),
            (std::vector<std::string>{"\xD6\xD0"
                                      "12",
                                      "\xD6\xD0"
                                      "13"}));
  // 0xB0 0x2C hides the comma: one member, read as 0 (first byte cannot start a number).
  EXPECT_EQ(Collect(GetParam(), "{1}/{2}", "\xB0,1", "0", d), (std::vector<std::string>{"0/{2}"}));
}

TEST_P(GenerateCommandsTest, Utf8WalkNeverHidesBracesOrCommas) {
  EXPECT_EQ(Collect(GetParam(), "\xE4\xB8\xAD{1}", "\xEF\xBC\x91\xEF\xBC\x92", "13"),
            (std::vector<std::string>{"\xE4\xB8\xAD"
                                      "12",
                                      "\xE4\xB8\xAD"
                                      "13"}));
  // In UTF-8 the comma after the three-byte character still splits, giving two members; the first
  // reads as 0 and the second fills {2}.
  EXPECT_EQ(Collect(GetParam(), "{1}/{2}", "\xE4\xB8\xAD,1", "0"),
            (std::vector<std::string>{"0/1"}));
}

TEST_P(GenerateCommandsTest, EndsAfterTheStepForTheLargestCounter) {
  // The run must stop at 2147483647 instead of continuing past the top of a 32-bit counter.
  const auto blocks = Collect(GetParam(), "{1}", "2147483645", "2147483647");
  EXPECT_EQ(blocks, (std::vector<std::string>{"2147483645", "2147483646", "2147483647"}));
}

TEST(GenerateCommandsDifferential, EngineMatchesLiteralOnRandomInput) {
  std::mt19937 random(4242);
  // Twenty thousand seeded cases with end numbers from -1 to 12. ASSERT stops at the first
  // mismatch and prints its inputs.
  for (int i = 0; i < 20000; ++i) {
    const std::string tmpl = test_support::RandomTemplate(random);
    const std::string start = test_support::RandomStartList(random);
    const std::string end = std::to_string(static_cast<int>(random() % 14) - 1);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    ASSERT_EQ(Collect(&GenerateCommands, tmpl, start, end, encoding),
              Collect(kLiteral, tmpl, start, end, encoding))
        << testing::PrintToString(tmpl) << " | " << testing::PrintToString(start) << " | " << end;
  }
}

TEST(GenerateCommandsDifferential, OrderedMatchesLiteralOnRandomInput) {
  std::mt19937 random(4243);
  for (int i = 0; i < 20000; ++i) {
    const std::string tmpl = test_support::RandomTemplate(random);
    const std::string start = test_support::RandomStartList(random);
    // End numbers here range only from -1 to 4.
    const std::string end = std::to_string(static_cast<int>(random() % 6) - 1);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    ASSERT_EQ(Collect(&GenerateOrdered, tmpl, start, end, encoding),
              Collect(kLiteral, tmpl, start, end, encoding))
        << testing::PrintToString(tmpl) << " | " << testing::PrintToString(start) << " | " << end;
  }
}

// Chains of placeholders that numbers complete: braces around placeholders
// and digits, start members that are themselves placeholder numbers, and the
// characters that hide a brace in either walk.
TEST(GenerateCommandsDifferential, ChainsMatchLiteralOnRandomInput) {
  // Each brace is listed three times, so any one draw is a brace with probability 6 in 20.
  static const std::vector<std::string> pieces = {
      "{",    "{",   "{",    "}", "}", "}",    "{1}",
      "{2}",  "{3}", "{11}", "1", "2", "\x81", "\xE4\xB8\xAD",
      "\xC3", "\r",  "\n",   "x", "-", "."};
  static const std::vector<std::string> members = {"1",  "2",    "3",    "4",    "11",
                                                   "12", "1.5",  "-1",   "2e1",  "1e13",
                                                   "0",  "0.25", "-0.5", "1e-5", "1e400"};
  std::mt19937 random(8);
  for (int i = 0; i < 20000; ++i) {
    std::string tmpl;
    // Templates of 0 to 13 pieces, start lists of 1 to 13 members joined by commas, and end
    // numbers from 1 to 5.
    for (auto n = random() % 14; n > 0; --n) tmpl += pieces[random() % pieces.size()];
    std::string start;
    for (auto n = 1 + random() % 13; n > 0; --n) {
      start += members[random() % members.size()];
      if (n > 1) start += ',';
    }
    const std::string end = std::to_string(1 + random() % 5);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    // The reference runs once per case, and both the engine and the ordered run are compared with
    // its result.
    const auto literal = Collect(kLiteral, tmpl, start, end, encoding);
    ASSERT_EQ(Collect(&GenerateCommands, tmpl, start, end, encoding), literal)
        << testing::PrintToString(tmpl) << " | " << start << " | " << end;
    ASSERT_EQ(Collect(&GenerateOrdered, tmpl, start, end, encoding), literal)
        << testing::PrintToString(tmpl) << " | " << start << " | " << end;
  }
}

TEST(GenerateCommandsDifferential, LongChainTemplateMatchesLiteral) {
  std::string tmpl;
  // Three hundred copies of one nested chain test a long template against the reference, with
  // twelve start members.
  for (int i = 0; i < 300; ++i) tmpl += "{{1}}{1{{2}}}\r\n";
  EXPECT_EQ(Collect(&GenerateCommands, tmpl, "2,1,3,4,5,6,7,8,9,10,11,12", "4"),
            Collect(kLiteral, tmpl, "2,1,3,4,5,6,7,8,9,10,11,12", "4"));
}

TEST(GenerateCommandsStop, ConsumerReturningFalseEndsTheRun) {
  // Only the engine and the literal procedure are checked here.
  for (Generator generate : {&GenerateCommands, kLiteral}) {
    std::vector<std::string> blocks;
    generate(
        "{1}", "1", "1000",
        [&](std::string_view block) {
          blocks.emplace_back(block);
          // Returns true after the first and second blocks and false after the third, so exactly
          // three blocks are expected.
          return blocks.size() < 3;
        },
        Encoding::kUtf8);
    EXPECT_EQ(blocks, (std::vector<std::string>{"1", "2", "3"}));
  }
}

}  // namespace
}  // namespace cmdgen
