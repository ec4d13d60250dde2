#include "generation/generate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace cmdgen {
namespace {

using Generator = void (*)(std::string_view, std::string_view, std::string_view, BlockConsumer,
                           Encoding);

std::vector<std::string> Collect(Generator generate, std::string_view tmpl, std::string_view start,
                                 std::string_view end, Encoding encoding = Encoding::kUtf8) {
  std::vector<std::string> blocks;
  generate(
      tmpl, start, end, [&](std::string_view block) { blocks.emplace_back(block); }, encoding);
  return blocks;
}

// Every test runs the prepared procedure and the step-by-step reference.
class GenerateCommandsTest : public ::testing::TestWithParam<Generator> {};

INSTANTIATE_TEST_SUITE_P(BothProcedures, GenerateCommandsTest,
                         ::testing::Values(&GenerateCommands, &detail::GenerateCommandsLiteral,
                                           &detail::GenerateCommandsOrdered),
                         [](const auto& param) {
                           return param.index == 0   ? "Prepared"
                                  : param.index == 1 ? "Literal"
                                                     : "Ordered";
                         });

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
  for (const auto& row : rows) {
    EXPECT_EQ(Collect(GetParam(), row.tmpl, row.start, row.end), row.blocks)
        << row.tmpl << " | " << row.start << " | " << row.end;
  }
}

TEST_P(GenerateCommandsTest, CodePageWalkKeepsHiddenBracesAndCommas) {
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
  EXPECT_EQ(Collect(GetParam(), "{1}/{2}", "\xE4\xB8\xAD,1", "0"),
            (std::vector<std::string>{"0/1"}));
}

TEST_P(GenerateCommandsTest, EndsAfterTheStepForTheLargestCounter) {
  const auto blocks = Collect(GetParam(), "{1}", "2147483645", "2147483647");
  EXPECT_EQ(blocks, (std::vector<std::string>{"2147483645", "2147483646", "2147483647"}));
}

TEST(CountSteps, CountsWithoutMakingBlocks) {
  EXPECT_EQ(CountSteps("1124,1", "1146"), 23);
  EXPECT_EQ(CountSteps("", "1146"), 0);
  EXPECT_EQ(CountSteps("5", "4"), 0);
  EXPECT_EQ(CountSteps("2147483645", "2147483647"), 3);
  // The offset, a 32-bit signed integer, cannot count past 2147483647.
  EXPECT_EQ(CountSteps("-2147483648", "2147483647"), 2147483648);
  EXPECT_EQ(CountSteps("-2147483647", "2147483647"), 2147483648);
  EXPECT_EQ(CountSteps("-2147483646", "2147483647"), 2147483648);
  EXPECT_EQ(CountSteps("0", "2147483647"), 2147483648);
  EXPECT_EQ(CountSteps("1", "2147483647"), 2147483647);
}

// Random templates and start lists built from the pieces that make the
// replacement order matter: braces, digits, one- and two-digit placeholders,
// fractions, exponents, signs and multi-byte characters.
std::string RandomTemplate(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"{1}",
                                                  "{2}",
                                                  "{3}",
                                                  "{10}",
                                                  "{12}",
                                                  "{",
                                                  "}",
                                                  "1",
                                                  "2",
                                                  "0",
                                                  "{0}",
                                                  "{01}",
                                                  "x",
                                                  " ",
                                                  "\r\n",
                                                  "\xD6\xD0",
                                                  "\xE4\xB8\xAD",
                                                  "\x81",
                                                  "{{1}}",
                                                  "{1{",
                                                  "}2}",
                                                  "-",
                                                  "."};
  std::string text;
  const auto count = random() % 8;
  for (unsigned i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
  return text;
}

std::string RandomStartList(std::mt19937& random) {
  static const std::vector<std::string> members = {"1",
                                                   "2",
                                                   "12",
                                                   "0",
                                                   "-3",
                                                   "1.5",
                                                   "2e1",
                                                   "0.00001",
                                                   "9999999999999",
                                                   "-0",
                                                   "",
                                                   "abc",
                                                   "1e13",
                                                   "2147483647",
                                                   "4294967297",
                                                   "\xA3\xB1",
                                                   "\xEF\xBC\x91",
                                                   "1,2"};
  std::string list;
  const auto count = 1 + random() % 12;
  for (unsigned i = 0; i < count; ++i) {
    if (i > 0) list += ",";
    list += members[random() % members.size()];
  }
  return list;
}

TEST(GenerateCommandsDifferential, PreparedMatchesLiteralOnRandomInput) {
  std::mt19937 random(4242);
  for (int i = 0; i < 20000; ++i) {
    const std::string tmpl = RandomTemplate(random);
    const std::string start = RandomStartList(random);
    const std::string end = std::to_string(static_cast<int>(random() % 14) - 1);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    ASSERT_EQ(Collect(&GenerateCommands, tmpl, start, end, encoding),
              Collect(&detail::GenerateCommandsLiteral, tmpl, start, end, encoding))
        << testing::PrintToString(tmpl) << " | " << testing::PrintToString(start) << " | " << end;
  }
}

TEST(GenerateCommandsDifferential, OrderedMatchesLiteralOnRandomInput) {
  std::mt19937 random(4243);
  for (int i = 0; i < 20000; ++i) {
    const std::string tmpl = RandomTemplate(random);
    const std::string start = RandomStartList(random);
    const std::string end = std::to_string(static_cast<int>(random() % 6) - 1);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    ASSERT_EQ(Collect(&detail::GenerateCommandsOrdered, tmpl, start, end, encoding),
              Collect(&detail::GenerateCommandsLiteral, tmpl, start, end, encoding))
        << testing::PrintToString(tmpl) << " | " << testing::PrintToString(start) << " | " << end;
  }
}

// Chains of placeholders that numbers complete: braces around placeholders
// and digits, start members that are themselves placeholder numbers, and the
// characters that hide a brace in either walk.
TEST(GenerateCommandsDifferential, ChainsMatchLiteralOnRandomInput) {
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
    for (auto n = random() % 14; n > 0; --n) tmpl += pieces[random() % pieces.size()];
    std::string start;
    for (auto n = 1 + random() % 13; n > 0; --n) {
      start += members[random() % members.size()];
      if (n > 1) start += ',';
    }
    const std::string end = std::to_string(1 + random() % 5);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    const auto literal = Collect(&detail::GenerateCommandsLiteral, tmpl, start, end, encoding);
    ASSERT_EQ(Collect(&GenerateCommands, tmpl, start, end, encoding), literal)
        << testing::PrintToString(tmpl) << " | " << start << " | " << end;
    ASSERT_EQ(Collect(&detail::GenerateCommandsOrdered, tmpl, start, end, encoding), literal)
        << testing::PrintToString(tmpl) << " | " << start << " | " << end;
  }
}

TEST(GenerateCommandsOrdered, LongChainTemplateMatchesLiteral) {
  std::string tmpl;
  for (int i = 0; i < 300; ++i) tmpl += "{{1}}{1{{2}}}\r\n";
  EXPECT_EQ(Collect(&GenerateCommands, tmpl, "2,1,3,4,5,6,7,8,9,10,11,12", "4"),
            Collect(&detail::GenerateCommandsLiteral, tmpl, "2,1,3,4,5,6,7,8,9,10,11,12", "4"));
}

// The blocks of GenerateCommands, each followed by `line_end`, and where each
// block with its line end ends.
struct Joined {
  std::string text;
  std::vector<std::size_t> ends;
};

Joined JoinBlocks(std::string_view tmpl, std::string_view start, std::string_view end,
                  std::string_view line_end, Encoding encoding) {
  Joined joined;
  GenerateCommands(
      tmpl, start, end,
      [&](std::string_view block) {
        joined.text.append(block);
        joined.text.append(line_end);
        joined.ends.push_back(joined.text.size());
      },
      encoding);
  return joined;
}

// Checks GeneratePieces against GenerateCommands: the same bytes, each piece
// whole blocks, none above the piece size unless it is a single block.
void ExpectPiecesMatch(std::string_view tmpl, std::string_view start, std::string_view end,
                       std::string_view line_end, Encoding encoding, std::size_t piece_size) {
  const Joined expected = JoinBlocks(tmpl, start, end, line_end, encoding);
  std::string text;
  std::vector<std::size_t> piece_ends;
  GeneratePieces(
      tmpl, start, end, line_end,
      [&](std::string_view piece) {
        EXPECT_FALSE(piece.empty());
        text.append(piece);
        piece_ends.push_back(text.size());
        return true;
      },
      encoding, piece_size);
  const std::string where = testing::PrintToString(tmpl) + " | " + testing::PrintToString(start) +
                            " | " + std::string(end) + " | piece size " +
                            std::to_string(piece_size);
  ASSERT_EQ(text, expected.text) << where;
  std::size_t from = 0;
  for (std::size_t piece_end : piece_ends) {
    const auto block_end = std::lower_bound(expected.ends.begin(), expected.ends.end(), piece_end);
    ASSERT_TRUE(block_end != expected.ends.end() && *block_end == piece_end)
        << "a piece ends inside a block: " << where;
    const bool single = block_end == expected.ends.begin() || *(block_end - 1) <= from;
    if (!single) {
      EXPECT_LE(piece_end - from, piece_size) << where;
    }
    // A piece is handed over only when the next block would not fit.
    if (block_end + 1 != expected.ends.end()) {
      EXPECT_GT(*(block_end + 1) - from, piece_size) << where;
    }
    from = piece_end;
  }
}

TEST(GeneratePieces, MatchesTheBlocksWithTheirLineEnds) {
  for (std::size_t piece_size :
       {std::size_t{1}, std::size_t{7}, std::size_t{40}, std::size_t{64 * 1024}}) {
    ExpectPiecesMatch("vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "1146", "\r\n",
                      Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("<{1}>", "990", "1010", "\n", Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("{1} {2}", "9,9999999999990", "30", "", Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("{{1}}", "2,7,8", "4", "\r\n", Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("x{1}", "-3.25", "5", "\r\n", Encoding::kUtf8, piece_size);
  }
}

TEST(GeneratePieces, WorkedExample) {
  std::vector<std::string> pieces;
  GeneratePieces(
      "{1}", "8", "11", "\n",
      [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
      },
      Encoding::kUtf8, 4);
  EXPECT_EQ(pieces, (std::vector<std::string>{"8\n9\n", "10\n", "11\n"}));
}

TEST(GeneratePieces, ConsumerEndsTheRun) {
  for (std::string_view tmpl : {"{1}", "{{1}}"}) {
    int calls = 0;
    GeneratePieces(
        tmpl, "1,2", "100000", "\r\n",
        [&](std::string_view) {
          ++calls;
          return false;
        },
        Encoding::kUtf8, 16);
    EXPECT_EQ(calls, 1) << tmpl;
  }
}

TEST(GenerateCommandsStop, ConsumerReturningFalseEndsTheRun) {
  for (Generator generate : {&GenerateCommands, &detail::GenerateCommandsLiteral}) {
    std::vector<std::string> blocks;
    generate(
        "{1}", "1", "1000",
        [&](std::string_view block) {
          blocks.emplace_back(block);
          return blocks.size() < 3;
        },
        Encoding::kUtf8);
    EXPECT_EQ(blocks, (std::vector<std::string>{"1", "2", "3"}));
  }
}

// What a run really makes: blocks, bytes, line breaks.
RunMeasure Tally(std::string_view tmpl, std::string_view start, std::string_view end,
                 Encoding encoding = Encoding::kUtf8) {
  RunMeasure tally{0, 0, 0, true};
  GenerateCommands(
      tmpl, start, end,
      [&](std::string_view block) {
        ++tally.blocks;
        tally.bytes += block.size();
        for (std::size_t i = 0; i < block.size(); ++i) {
          if (block[i] == '\n' ||
              (block[i] == '\r' && (i + 1 == block.size() || block[i + 1] != '\n'))) {
            ++tally.line_breaks;
          }
        }
      },
      encoding);
  return tally;
}

void ExpectMeasure(std::string_view tmpl, std::string_view start, std::string_view end, bool exact,
                   Encoding encoding = Encoding::kUtf8) {
  const RunMeasure measure = MeasureRun(tmpl, start, end, encoding);
  const RunMeasure truth = Tally(tmpl, start, end, encoding);
  const std::string where = testing::PrintToString(tmpl) + " | " + testing::PrintToString(start) +
                            " | " + std::string(end);
  EXPECT_EQ(measure.blocks, truth.blocks) << where;
  EXPECT_EQ(measure.line_breaks, truth.line_breaks) << where;
  if (measure.exact) {
    EXPECT_EQ(measure.bytes, truth.bytes) << where;
  } else {
    EXPECT_GE(measure.bytes, truth.bytes) << where;
  }
  if (exact) {
    EXPECT_TRUE(measure.exact) << where;
  }
}

TEST(MeasureRun, WorkedExample) {
  const RunMeasure measure = MeasureRun("vlan {1}\r\nquit", "8", "11");
  EXPECT_EQ(measure.blocks, 4);
  EXPECT_EQ(measure.bytes, 50u);
  EXPECT_EQ(measure.line_breaks, 4u);
  EXPECT_TRUE(measure.exact);
}

TEST(MeasureRun, MatchesTheRun) {
  const std::string initial = "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit";
  const std::string sixty = [] {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "{1}";
    return text;
  }();
  struct MeasureRow {
    std::string tmpl, start, end;
    bool exact;
  };
  const std::vector<MeasureRow> rows = {
      {initial, "1124,1", "1146", true},
      {initial, "1124,1", "1000000", true},
      {initial, "1124,1", "1123", true},
      {initial, "", "5", true},
      {sixty, "1", "300000", true},
      {"{1}", "-120", "120", true},
      {"{1}", "-10000000000005", "-9999999999990", true},  // "-1e+013" first
      {"{1}", "9999999999990", "10000000000020", true},    // 1e+013 and beyond, one by one
      {"{1}|{1}|{2}", "5.7,0.25", "100000", true},
      {"{1}", "-2.5", "1000", true},
      {"{1}", "-1250.75", "5000", true},
      // Near zero the start value's own rounding shows: -100000.3 + 99999 is
      // written "-1.300000000003".
      {"{1}", "-100000.3", "5", true},
      {"{1}", "0.00001", "20000", true},
      {"{1}", "-0.0001234", "20000", true},
      {"{1}", "999999999999.5", "1000000000010", true},
      {"{1}", "1.5e-300", "3", true},
      {"{1}", "1e400", "3000", true},
      {"{1}", "-1e400", "3", true},
      {"{1}", "-0", "3", true},
      {"a\r{1}\nb\r\n{2}\n\r", "1,2", "50", true},
      {"\r\n\r", "1", "10", true},
      {"{1}", "1e13", "10000", false},  // beyond the budget: a bound
      {"{1}", "0.1", "100000", true},
      {"{{1}}", "2,7", "30", true},
      {"{{1}}\r{1}\n", "1,2,3", "1000", true},
  };
  for (const auto& row : rows) ExpectMeasure(row.tmpl, row.start, row.end, row.exact);
}

TEST(MeasureRun, BoundsTheOrderedFamilyAtScale) {
  std::string tmpl;
  for (int i = 0; i < 2000; ++i) tmpl += "{{1}}\r\n";
  const RunMeasure measure = MeasureRun(tmpl, "2,7", "1000");
  EXPECT_FALSE(measure.exact);
  ExpectMeasure(tmpl, "2,7", "1000", false);
}

// Every "{1}" but one grows by exactly the longest value less three bytes,
// which the bound allows for each "{".
TEST(MeasureRun, OrderedBoundHoldsWhereEveryBraceGrowsMost) {
  std::string tmpl = "{{1}}";
  while (tmpl.size() < 1100000) tmpl += "{1}";
  const RunMeasure measure = MeasureRun(tmpl, "-1.234567890123e-300", "0");
  EXPECT_FALSE(measure.exact);
  ExpectMeasure(tmpl, "-1.234567890123e-300", "0", false);
}

TEST(MeasureRun, InitialTemplateAtTheLargestEnd) {
  // 2147482524 blocks of 30 fixed bytes and the digits of both numbers.
  const RunMeasure measure =
      MeasureRun("vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "2147483647");
  EXPECT_TRUE(measure.exact);
  EXPECT_EQ(measure.blocks, 2147482524);
  EXPECT_EQ(measure.line_breaks, 2u * 2147482524u);
  // Digits of 1124 .. 2147483647 and of 1 .. 2147482524, decade by decade.
  auto digits_between = [](std::uint64_t lo, std::uint64_t hi) {
    std::uint64_t total = 0;
    for (std::uint64_t low = 1, d = 1; low <= hi; low *= 10, ++d) {
      const std::uint64_t from = std::max(low, lo);
      const std::uint64_t to = std::min(low * 10 - 1, hi);
      if (from <= to) total += (to - from + 1) * d;
    }
    return total;
  };
  const std::uint64_t blocks = 2147482524;
  EXPECT_EQ(measure.bytes,
            blocks * 30 + digits_between(1124, 2147483647) + digits_between(1, 2147482524));
}

TEST(MeasureRunDifferential, MatchesOrBoundsTheRunOnRandomInput) {
  std::mt19937 random(777);
  for (int i = 0; i < 3000; ++i) {
    const std::string tmpl = RandomTemplate(random);
    const std::string start = RandomStartList(random);
    const std::string end = std::to_string(static_cast<int>(random() % 40) - 1);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    ExpectMeasure(tmpl, start, end, false, encoding);
    ExpectPiecesMatch(tmpl, start, end, (random() & 1) ? "\r\n" : "\n", encoding,
                      1 + random() % 48);
  }
}

// Start values that the measure's rules cover: fractions of up to 12 places,
// signs, long runs across zero and across decades.
TEST(MeasureRunDifferential, FractionRulesAgreeWithTheTexts) {
  std::mt19937 random(99);
  for (int i = 0; i < 150; ++i) {
    const int places = static_cast<int>(random() % 13);
    const auto whole = static_cast<std::int64_t>(random() % 100000) - 50000;
    std::string start = std::to_string(whole);
    if (places > 0) {
      start += '.';
      for (int p = 0; p < places; ++p) start += static_cast<char>('0' + random() % 10);
    }
    const std::int64_t first = whole;
    const std::string end = std::to_string(first + static_cast<std::int64_t>(random() % 20000));
    ExpectMeasure("{1}", start, end, places == 0);
  }
}
}  // namespace
}  // namespace cmdgen
