#include "generation/run_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/generation/random_inputs.h"
#include "tests/support/literal_procedure.h"

namespace cmdgen {
namespace {

using test_support::GenerateCommands;

// The blocks of GenerateCommands, each followed by `line_end`, and where each
// block with its line end ends.
struct Joined {
  std::string text;
  std::vector<std::size_t> ends;
};

Joined JoinBlocks(std::string_view tmpl, std::string_view start, std::string_view end,
                  LineEnd line_end, Encoding encoding) {
  Joined joined;
  GenerateCommands(
      tmpl, start, end,
      [&](std::string_view block) {
        joined.text.append(block);
        joined.text.append(LineEndText(line_end));
        joined.ends.push_back(joined.text.size());
      },
      encoding);
  return joined;
}

// Checks GeneratePieces against GenerateCommands: the same bytes, each piece
// whole blocks, none above the piece size unless it is a single block.
void ExpectPiecesMatch(std::string_view tmpl, std::string_view start, std::string_view end,
                       LineEnd line_end, Encoding encoding, std::size_t piece_size) {
  const Joined expected = JoinBlocks(tmpl, start, end, line_end, encoding);
  std::string text;
  std::vector<std::size_t> piece_ends;
  std::vector<std::int64_t> handed_at;
  std::int64_t handed = 0;
  RunPlan(tmpl, start, end, encoding)
      .GeneratePieces(
          line_end,
          [&](Piece piece) {
            EXPECT_FALSE(piece.text.empty());
            text.append(piece.text);
            piece_ends.push_back(text.size());
            handed += piece.blocks;
            handed_at.push_back(handed);
            return true;
          },
          piece_size);
  const std::string where = testing::PrintToString(tmpl) + " | " + testing::PrintToString(start) +
                            " | " + std::string(end) + " | piece size " +
                            std::to_string(piece_size);
  ASSERT_EQ(text, expected.text) << where;
  std::size_t from = 0;
  for (const std::size_t& piece_end : piece_ends) {
    const auto block_end = std::lower_bound(expected.ends.begin(), expected.ends.end(), piece_end);
    ASSERT_TRUE(block_end != expected.ends.end() && *block_end == piece_end)
        << "a piece ends inside a block: " << where;
    EXPECT_EQ(handed_at[static_cast<std::size_t>(&piece_end - piece_ends.data())],
              block_end - expected.ends.begin() + 1)
        << "blocks handed over: " << where;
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

TEST(RunPlanPieces, MatchesTheBlocksWithTheirLineEnds) {
  for (std::size_t piece_size :
       {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{40}, std::size_t{64 * 1024}}) {
    // Blocks that grow a digit inside a piece: a piece of 3 bytes ends with
    // "10" after "9", and "11" is patched from "10" in the next piece.
    ExpectPiecesMatch("{1}", "9", "120", LineEnd::kLf, Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "1146", LineEnd::kCrLf,
                      Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("<{1}>", "990", "1010", LineEnd::kLf, Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("{1} {2}", "9,9999999999990", "30", LineEnd::kLf, Encoding::kUtf8,
                      piece_size);
    ExpectPiecesMatch("{{1}}", "2,7,8", "4", LineEnd::kCrLf, Encoding::kUtf8, piece_size);
    ExpectPiecesMatch("x{1}", "-3.25", "5", LineEnd::kCrLf, Encoding::kUtf8, piece_size);
    // No placeholder: every block the same, copied whole.
    ExpectPiecesMatch("quit", "1", "300", LineEnd::kCrLf, Encoding::kUtf8, piece_size);
  }
}

TEST(RunPlanPieces, ConsumerEndsTheRun) {
  for (std::string_view tmpl : {"{1}", "{{1}}"}) {
    int calls = 0;
    RunPlan(tmpl, "1,2", "100000")
        .GeneratePieces(
            LineEnd::kCrLf,
            [&](std::string_view) {
              ++calls;
              return false;
            },
            16);
    EXPECT_EQ(calls, 1) << tmpl;
  }
}

// What a run really writes with its line ends: blocks, bytes, line breaks,
// counted on the whole text.
RunMeasure Tally(std::string_view tmpl, std::string_view start, std::string_view end,
                 LineEnd line_end, Encoding encoding) {
  RunMeasure tally{0, 0, 0, true};
  std::string text;
  GenerateCommands(
      tmpl, start, end,
      [&](std::string_view block) {
        ++tally.blocks;
        text.append(block);
        text.append(LineEndText(line_end));
      },
      encoding);
  tally.bytes = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++tally.line_breaks;
    }
  }
  return tally;
}

void ExpectMeasure(std::string_view tmpl, std::string_view start, std::string_view end, bool exact,
                   Encoding encoding = Encoding::kUtf8) {
  const RunPlan plan(tmpl, start, end, encoding);
  for (LineEnd line_end : {LineEnd::kCrLf, LineEnd::kLf}) {
    // Making a long run twice adds nothing: the line end's rules show in
    // short runs.
    if (line_end == LineEnd::kLf && plan.blocks() > 2000) continue;
    const RunMeasure measure = plan.Measure(line_end);
    const RunMeasure truth = Tally(tmpl, start, end, line_end, encoding);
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
    EXPECT_EQ(plan.MeasureExactly(line_end), truth) << where;
  }
}

// A block that ends in CR and the LF after it make one line break.
TEST(RunPlanMeasure, CrAtTheEndOfABlockJoinsAnLfLineEnd) {
  EXPECT_EQ(RunPlan("a\r", "1", "3").Measure(LineEnd::kLf).line_breaks, 3u);
  EXPECT_EQ(RunPlan("a\r", "1", "3").Measure(LineEnd::kCrLf).line_breaks, 6u);
  ExpectMeasure("{1}\r", "1", "3", true);
}

TEST(RunPlanMeasure, MatchesTheRun) {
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
      {"{1}", "-1e13", "-9999999999990", true},            // "-1e+013", then 13 nines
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

// A value completes a placeholder only where its text is digits alone, no
// longer than the member count's: with two members only the values 0 to 9.
// The blocks that hold those are made in rounds and the rest measured as any
// other template's, exactly and without making the run.
TEST(RunPlanMeasure, MeasuresTheOrderedFamilyExactlyWhereFewBlocksMayComplete) {
  std::string tmpl;
  for (int i = 0; i < 2000; ++i) tmpl += "{{1}}\r\n";
  EXPECT_TRUE(RunPlan(tmpl, "2,7", "1000").Measure(LineEnd::kCrLf).exact);
  ExpectMeasure(tmpl, "2,7", "1000", true);
  // A value that is never digits alone (negative here) completes nothing.
  std::string wide = "{{1}}";
  while (wide.size() < 1100000) wide += "{1}";
  ExpectMeasure(wide, "-1.234567890123e-300", "0", true);
  // The family of the issue: "{{1}}x" with two members, 2^31 blocks, only
  // the first 9 of which complete "{2}".
  const RunMeasure largest = RunPlan("{{1}}x", "1,5", "2147483647").Measure(LineEnd::kLf);
  EXPECT_TRUE(largest.exact);
  EXPECT_EQ(largest.blocks, 2147483647);
  // Block 1 reads "6x" (3 bytes with LF), blocks 0 and 2 to 8 "{1}x" and
  // "{3}x" to "{9}x" (5 each), the rest "{v}x" with v from 10 to 2147483647.
  std::uint64_t digits = 0;
  for (std::uint64_t low = 10, d = 2; low <= 2147483647; low *= 10, ++d) {
    digits += (std::min<std::uint64_t>(low * 10 - 1, 2147483647) - low + 1) * d;
  }
  EXPECT_EQ(largest.bytes, 3 + 8 * 5 + (std::uint64_t{2147483647} - 9) * 4 + digits);
}

// With --every and --cycle the values that may complete a placeholder come
// `every` blocks in a row, again in each pass of a cycle: those blocks are
// made in rounds and the rest measured by rule, exactly, where few enough.
TEST(RunPlanMeasure, MeasuresNestedRangesOfTheOrderedFamily) {
  std::string tmpl;
  for (int i = 0; i < 200; ++i) tmpl += "{{1}}x{2}\n";
  const std::string twelve = "1,500,3,4,5,6,7,8,9,10,11,12";
  const struct {
    std::string start;
    RunOptions options;
  } rows[] = {
      {"1,123456", {.placeholders = {{.every = 7}}, .blocks = 2000}},
      {"1,123456", {.placeholders = {{.cycle = 300}}, .blocks = 1200}},
      {"1,123456", {.placeholders = {{.every = 5, .cycle = 100}, {.every = 2}}, .blocks = 1500}},
      {"12,123456", {.placeholders = {{.step = -1, .every = 3, .cycle = 40}}, .blocks = 1000}},
      // The first 16 of every 180 blocks have a value of one digit, the first
      // two complete {2}.
      {"2,123456", {.placeholders = {{.every = 2, .cycle = 90}}, .blocks = 1000}},
      // Twelve members: values 0 to 99 may complete, 0 to ff in hexadecimal;
      // {2} counts down from 500 through them and below 0.
      {twelve, {.placeholders = {{.every = 4}, {.cycle = 50}}, .blocks = 1000}},
      {"200" + twelve.substr(1),
       {.placeholders = {{.base = NumberBase::kHexLower, .every = 2}, {.step = -2, .every = 2}},
        .blocks = 800}},
      {twelve, {.placeholders = {{.every = 2}}, .blocks = {}}},
  };
  for (const auto& row : rows) {
    const RunPlan plan(tmpl, row.start, "700", Encoding::kUtf8, row.options);
    SCOPED_TRACE(row.start + " | " + std::to_string(plan.blocks()));
    ASSERT_FALSE(plan.option_problem());
    std::uint64_t bytes = 0;
    plan.Generate([&](std::string_view block) { bytes += block.size() + 1; });
    const RunMeasure measure = plan.Measure(LineEnd::kLf);
    EXPECT_TRUE(measure.exact);
    EXPECT_EQ(measure.bytes, bytes);
  }
  // The family of the issue with {1} kept for 1000 blocks, 2^31 blocks: {1}
  // is 2 in blocks 1000 to 1999, which read "{2}x" and then {2}'s 5 + j.
  const RunOptions thousand{.placeholders = {{.every = 1000}}, .blocks = kMaxBlocks};
  const RunMeasure largest =
      RunPlan("{{1}}x", "1,5", "", Encoding::kUtf8, thousand).Measure(LineEnd::kLf);
  EXPECT_TRUE(largest.exact);
  std::uint64_t bytes = 0;
  for (std::int64_t j = 0; j < kMaxBlocks; j += 1000) {
    const std::int64_t count = std::min<std::int64_t>(1000, kMaxBlocks - j);
    const std::int64_t value = 1 + j / 1000;
    if (value == 2) {
      for (std::int64_t b = j; b < j + count; ++b) bytes += std::to_string(5 + b).size() + 2;
    } else {
      bytes += static_cast<std::uint64_t>(count) * (std::to_string(value).size() + 4);
    }
  }
  EXPECT_EQ(largest.bytes, bytes);
}

// Random templates of the ordered family, long enough to be measured by rule,
// with --every, --cycle, steps, widths and hexadecimal mixed in: the measure,
// where exact, agrees with the blocks made, and otherwise bounds them.
TEST(RunPlanMeasure, NestedRangesOfTheOrderedFamilyOnRandomInput) {
  std::mt19937 random(2104);
  int exact = 0;
  for (int i = 0; i < 30; ++i) {
    std::string tmpl = "{{1}}{{2}}";
    while (tmpl.size() < 2100) tmpl += test_support::RandomTemplate(random);
    std::string start = std::to_string(static_cast<int>(random() % 30) - 5);
    const auto members = 2 + random() % 11;
    for (unsigned k = 1; k < members; ++k) {
      start += ',';
      start += std::to_string(random() % 3 == 0 ? random() % 200 : random() % 12);
    }
    RunOptions options;
    for (int k = 0; k < 2; ++k) {
      PlaceholderOptions placeholder;
      placeholder.step = static_cast<double>(static_cast<int>(random() % 5) - 2);
      if (random() % 4 == 0) placeholder.width = random() % 3;
      if (random() % 4 == 0) placeholder.base = NumberBase::kHexUpper;
      placeholder.every = 1 + static_cast<std::int64_t>(random() % 8);
      if (random() % 2 == 0) placeholder.cycle = 1 + static_cast<std::int64_t>(random() % 30);
      options.placeholders.push_back(placeholder);
    }
    options.blocks = 500 + static_cast<std::int64_t>(random() % 200);
    const RunPlan plan(tmpl, start, "", Encoding::kUtf8, options);
    if (plan.option_problem()) continue;
    std::uint64_t bytes = 0;
    plan.Generate([&](std::string_view block) { bytes += block.size() + 2; });
    const RunMeasure measure = plan.Measure(LineEnd::kCrLf);
    SCOPED_TRACE(start + " | " + std::to_string(plan.blocks()));
    if (measure.exact) {
      ++exact;
      EXPECT_EQ(measure.bytes, bytes);
    } else {
      EXPECT_GE(measure.bytes, bytes);
    }
  }
  EXPECT_GT(exact, 12);
}

// Where more blocks may complete a placeholder than are worth making (100
// members: values 0 to 999), the measure bounds the run.
TEST(RunPlanMeasure, BoundsTheOrderedFamilyAtScale) {
  std::string tmpl;
  for (int i = 0; i < 2000; ++i) tmpl += "{{1}}\r\n";
  std::string start = "2,7";
  for (int i = 0; i < 98; ++i) start += ",1";
  const RunMeasure measure = RunPlan(tmpl, start, "1000").Measure(LineEnd::kCrLf);
  EXPECT_FALSE(measure.exact);
  ExpectMeasure(tmpl, start, "1000", false);
}

TEST(RunPlanMeasure, InitialTemplateAtTheLargestEnd) {
  // 2147482524 blocks of 30 fixed bytes and CR LF, and the digits of both numbers.
  const RunMeasure measure =
      RunPlan("vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "2147483647")
          .Measure(LineEnd::kCrLf);
  EXPECT_TRUE(measure.exact);
  EXPECT_EQ(measure.blocks, 2147482524);
  EXPECT_EQ(measure.line_breaks, std::uint64_t{3} * 2147482524u);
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
            blocks * 32 + digits_between(1124, 2147483647) + digits_between(1, 2147482524));
}

TEST(RunPlanMeasureDifferential, MatchesOrBoundsTheRunOnRandomInput) {
  std::mt19937 random(777);
  for (int i = 0; i < 3000; ++i) {
    const std::string tmpl = test_support::RandomTemplate(random);
    const std::string start = test_support::RandomStartList(random);
    const std::string end = std::to_string(static_cast<int>(random() % 40) - 1);
    const auto encoding = (random() & 1) ? Encoding::kUtf8 : Encoding::kDoubleByte;
    ExpectMeasure(tmpl, start, end, false, encoding);
    ExpectPiecesMatch(tmpl, start, end, (random() & 1) ? LineEnd::kCrLf : LineEnd::kLf, encoding,
                      1 + random() % 48);
  }
}

// Start values that the measure's rules cover: fractions of up to 12 places,
// signs, long runs across zero and across decades.
TEST(RunPlanMeasureDifferential, FractionRulesAgreeWithTheTexts) {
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
// Whole steps from whole starts, in decimal, zero-filled and hexadecimal,
// are measured exactly without writing a value: against the bytes of the run
// on a table of edges (zero, signs, decades, widths, down, far steps) and on
// seeded random runs, with every and cycle too.
TEST(RunPlanMeasure, WholeStepsAreMeasuredAtOnce) {
  const auto measured = [](const std::string& start, const PlaceholderOptions& placeholder,
                           std::int64_t blocks) {
    const RunPlan plan("x{1}-{1}", start, "", Encoding::kUtf8,
                       {.placeholders = {placeholder}, .blocks = blocks});
    EXPECT_FALSE(plan.option_problem()) << start;
    std::uint64_t bytes = 0;
    plan.GeneratePieces(LineEnd::kLf, [&bytes](std::string_view piece) { bytes += piece.size(); });
    const RunMeasure measure = plan.Measure(LineEnd::kLf);
    EXPECT_TRUE(measure.exact) << start;
    EXPECT_EQ(measure.bytes, bytes) << start;
  };
  using Base = NumberBase;
  const struct {
    std::string start;
    PlaceholderOptions options;
    std::int64_t blocks;
  } rows[] = {
      {"0", {.step = 2}, 5000},
      {"-1000", {.step = 3}, 800},
      {"1000", {.step = -7}, 400},
      {"9999999999990", {.step = -1000000000}, 20000},
      {"-9999999999999", {.step = 999999999999}, 21},
      {"5", {.step = 0}, 100},
      {"-50", {.step = 5, .width = 4}, 40},
      {"250", {.step = 2, .base = Base::kHexLower}, 3000},
      {"-4096", {.step = 17, .width = 3, .base = Base::kHexUpper}, 600},
      {"9007199254740000", {.step = -1000000000000, .base = Base::kHexLower}, 500},
      {"1", {.step = 2, .every = 3, .cycle = 50}, 1000},
      {"-20", {.step = 3, .width = 2, .every = 7}, 1000},
  };
  for (const auto& row : rows) measured(row.start, row.options, row.blocks);
  std::mt19937 random(27);
  for (int i = 0; i < 200; ++i) {
    PlaceholderOptions options;
    options.step = static_cast<double>(static_cast<int>(random() % 2001) - 1000);
    if (random() % 3 == 0) options.width = random() % 10;
    if (random() % 3 == 0) options.base = random() % 2 ? Base::kHexLower : Base::kHexUpper;
    if (random() % 4 == 0) options.every = 1 + static_cast<std::int64_t>(random() % 5);
    if (random() % 4 == 0) options.cycle = 1 + static_cast<std::int64_t>(random() % 200);
    measured(std::to_string(static_cast<int>(random() % 200001) - 100000), options,
             1 + static_cast<std::int64_t>(random() % 3000));
  }
  // 2^31 blocks of the even numbers 0 to 4294967294: the digits of five
  // values of one digit, 45 of two, 450 of three ... and 1647483648 of ten.
  const RunMeasure largest = RunPlan("x{1}", "0", "", Encoding::kUtf8,
                                     {.placeholders = {{.step = 2}}, .blocks = kMaxBlocks})
                                 .Measure(LineEnd::kLf);
  EXPECT_TRUE(largest.exact);
  EXPECT_EQ(largest.bytes, 20919280925u + 2u * static_cast<std::uint64_t>(kMaxBlocks));
}

TEST(RunPlanBlocks, CountsWithoutMakingBlocks) {
  EXPECT_EQ(RunPlan("x", "1124,1", "1146").blocks(), 23);
  EXPECT_EQ(RunPlan("x", "", "1146").blocks(), 0);
  EXPECT_EQ(RunPlan("x", "5", "4").blocks(), 0);
  EXPECT_EQ(RunPlan("x", "2147483645", "2147483647").blocks(), 3);
  // The offset, a 32-bit signed integer, cannot count past 2147483647.
  EXPECT_EQ(RunPlan("x", "-2147483648", "2147483647").blocks(), 2147483648);
  EXPECT_EQ(RunPlan("x", "-2147483647", "2147483647").blocks(), 2147483648);
  EXPECT_EQ(RunPlan("x", "0", "2147483647").blocks(), 2147483648);
  EXPECT_EQ(RunPlan("x", "1", "2147483647").blocks(), 2147483647);
}

// With options beyond the window's, a run that asks for more blocks than a
// run makes is refused with the number asked for, never cut short; exactly
// 2^31 blocks still run.
TEST(RunPlanBlocks, RefusesMoreBlocksThanARunMakes) {
  const struct {
    std::string start, end;
    RunOptions options;
    double asked;  // 0: the run is made
  } rows[] = {
      {"0.0.0.0",
       "255.255.255.255",
       {.placeholders = {{.base = NumberBase::kIp4}}, .blocks = {}},
       4294967296.0},
      {"1", "100", {.placeholders = {{.every = 30000000}}, .blocks = {}}, 3e9},
      {"0", "2147483647", {.placeholders = {{.step = 0.5}}, .blocks = {}}, 4294967295.0},
      {"1",
       "2",
       {.placeholders = {{.step = 5e-324}}, .blocks = {}},
       std::numeric_limits<double>::infinity()},
      {"0", "-2147483648", {.placeholders = {{.step = -1}}, .blocks = {}}, 2147483649.0},
      {"-2147483648", "2147483647", {.placeholders = {{.step = 2}}, .blocks = {}}, 0},
      {"0.0.0.0",
       "127.255.255.255",
       {.placeholders = {{.base = NumberBase::kIp4}}, .blocks = {}},
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start + " | " + row.end);
    const RunPlan plan("{1}", row.start, row.end, Encoding::kUtf8, row.options);
    if (row.asked == 0) {
      EXPECT_FALSE(plan.option_problem());
      EXPECT_EQ(plan.blocks(), kMaxBlocks);
      continue;
    }
    ASSERT_TRUE(plan.option_problem());
    EXPECT_EQ(plan.option_problem()->cause, OptionProblem::Cause::kTooManyBlocks);
    EXPECT_EQ(plan.option_problem()->value, row.asked);
    EXPECT_EQ(plan.blocks(), 0);
  }
}

TEST(RunPlanBlocks, SaysWhyThereIsNoBlock) {
  EXPECT_FALSE(RunPlan("x", "1", "1").why_no_block());

  const auto empty = RunPlan("x", "", "7").why_no_block();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->cause, NoBlock::Cause::kNoStartMember);
  EXPECT_EQ(empty->last, 7);

  const RunPlan below("x", "4294967301.5,9", "2147483648");
  const auto reason = below.why_no_block();
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->cause, NoBlock::Cause::kEndBeforeFirst);
  EXPECT_EQ(reason->first_text, "4294967301.5");
  EXPECT_EQ(reason->first, 5);
  EXPECT_EQ(reason->last, -2147483648);

  RunOptions none;
  none.blocks = 0;
  EXPECT_EQ(RunPlan("x", "1", "9", Encoding::kUtf8, none).why_no_block()->cause,
            NoBlock::Cause::kNoneAsked);
  RunOptions down;
  down.placeholders = {{.step = -1}};
  const auto upward = RunPlan("x", "5", "6", Encoding::kUtf8, down).why_no_block();
  ASSERT_TRUE(upward);
  EXPECT_EQ(upward->cause, NoBlock::Cause::kEndBeforeFirst);
  EXPECT_EQ(upward->step, -1.0);
}

RunOptions Steps(std::vector<double> steps) {
  RunOptions options;
  for (double step : steps) options.placeholders.push_back({.step = step});
  return options;
}

std::vector<std::string> Blocks(const RunPlan& plan) {
  std::vector<std::string> blocks;
  plan.Generate([&](std::string_view block) { blocks.emplace_back(block); });
  return blocks;
}

// The rules of the options, one row each; every row is also checked against
// the plain reference and the pieces.
TEST(RunPlanOptions, Examples) {
  using Cause = OptionProblem::Cause;
  struct OptionsRow {
    std::string tmpl, start, end;
    RunOptions options;
    std::vector<std::string> blocks;
  };
  const auto padded = [](std::size_t width, NumberBase base = NumberBase::kDecimal) {
    RunOptions options;
    options.placeholders = {{.width = width, .base = base}};
    return options;
  };
  RunOptions three;
  three.blocks = 3;
  RunOptions port_and_vlan;
  port_and_vlan.placeholders = {{.width = 2}, {.step = 10}};
  port_and_vlan.blocks = 48;
  const std::vector<OptionsRow> rows = {
      {"{1}", "100", "130", Steps({10}), {"100", "110", "120", "130"}},
      {"{1}", "100", "129", Steps({10}), {"100", "110", "120"}},
      {"{1}", "5", "3", Steps({-1}), {"5", "4", "3"}},
      {"{1}", "1", "3", Steps({0.5}), {"1", "1.5", "2", "2.5", "3"}},
      {"{1}",
       "0",
       "1",
       Steps({0.1}),
       {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {"{1}/{2}", "1,10", "3", Steps({1, -2.5}), {"1/10", "2/7.5", "3/5"}},
      {"{1}", "-7", "-6", padded(3), {"-007", "-006"}},
      {"{1}", "1.5", "2", padded(5), {"001.5", "002.5"}},
      {"{1}", "1e13", "1e13", padded(8), {"001e+013"}},
      {"{1}", "1234", "1234", padded(3), {"1234"}},
      {"{1}", "98", "101", padded(3), {"098", "099", "100", "101"}},
      {"::{1}", "9", "11", padded(0, NumberBase::kHexLower), {"::9", "::a", "::b"}},
      {"{1}", "254", "257", padded(4, NumberBase::kHexUpper), {"00FE", "00FF", "0100", "0101"}},
      {"{1}", "-1", "0", padded(0, NumberBase::kHexLower), {"-1", "0"}},
      {"{1}", "18446744073709549568", "0", padded(0, NumberBase::kHexLower), {"fffffffffffff800"}},
      {"x{1}", "7", "0", three, {"x7", "x8", "x9"}},
      {"{{1}}", "2,7", "3", padded(2), {"{02}", "{03}"}},
      {"{{1}}", "2,7", "3", Steps({1, 2}), {"7", "{3}"}},
  };
  for (const auto& row : rows) {
    const RunPlan plan(row.tmpl, row.start, row.end, Encoding::kUtf8, row.options);
    const std::string where = row.tmpl + " | " + row.start + " | " + row.end;
    ASSERT_FALSE(plan.option_problem()) << where;
    EXPECT_EQ(Blocks(plan), row.blocks) << where;
    EXPECT_EQ(test_support::LiteralRunWithOptions(row.tmpl, row.start, row.end, row.options),
              row.blocks)
        << where;
  }
  const auto blocks = Blocks(RunPlan("interface Gi1/0/{1}\r\n port default vlan {2}", "1,100", "",
                                     Encoding::kUtf8, port_and_vlan));
  ASSERT_EQ(blocks.size(), 48u);
  EXPECT_EQ(blocks.front(), "interface Gi1/0/01\r\n port default vlan 100");
  EXPECT_EQ(blocks.back(), "interface Gi1/0/48\r\n port default vlan 570");

  struct ProblemRow {
    std::string start;
    RunOptions options;
    OptionProblem::Cause cause;
    std::size_t placeholder;
  };
  RunOptions too_many;
  too_many.blocks = kMaxBlocks + 1;
  RunOptions negative;
  negative.blocks = -1;
  const std::vector<ProblemRow> problems = {
      {"1", Steps({0}), Cause::kZeroFirstStep, 1},
      {"1,1", Steps({1, std::numeric_limits<double>::infinity()}), Cause::kStepNotFinite, 2},
      {"1,1", Steps({1, std::numeric_limits<double>::quiet_NaN()}), Cause::kStepNotFinite, 2},
      {"1", padded(kMaxWidth + 1), Cause::kWidthTooLarge, 1},
      {"1.5", padded(0, NumberBase::kHexLower), Cause::kHexNotWhole, 1},
      {"1e30", padded(0, NumberBase::kHexLower), Cause::kHexOutOfRange, 1},
      {"18446744073709551615", padded(0, NumberBase::kHexLower), Cause::kHexOutOfRange, 1},
      {"1", too_many, Cause::kBlocksOutOfRange, 0},
      {"1", negative, Cause::kBlocksOutOfRange, 0},
  };
  for (const auto& row : problems) {
    const RunPlan plan("{1}{2}", row.start, "5", Encoding::kUtf8, row.options);
    ASSERT_TRUE(plan.option_problem()) << row.start;
    EXPECT_EQ(plan.option_problem()->cause, row.cause) << row.start;
    EXPECT_EQ(plan.option_problem()->placeholder, row.placeholder) << row.start;
    EXPECT_EQ(plan.blocks(), 0);
    EXPECT_TRUE(Blocks(plan).empty());
  }
  // A hexadecimal step with a fraction; a value that leaves 64 bits only late in the run.
  RunOptions hex_fraction;
  hex_fraction.placeholders = {{.step = 0.5, .base = NumberBase::kHexLower}};
  EXPECT_EQ(RunPlan("{1}", "1", "5", Encoding::kUtf8, hex_fraction).option_problem()->cause,
            Cause::kHexNotWhole);
  RunOptions hex_far;
  hex_far.placeholders = {{}, {.step = 1e18, .base = NumberBase::kHexLower}};
  EXPECT_FALSE(RunPlan("{2}", "1,0", "18", Encoding::kUtf8, hex_far).option_problem());
  EXPECT_EQ(RunPlan("{2}", "1,0", "20", Encoding::kUtf8, hex_far).option_problem()->cause,
            Cause::kHexOutOfRange);
}

RunOptions RandomOptions(std::mt19937& random) {
  static const std::vector<double> steps = {1, 1, 2, -1, 0.5, 10, -3, 0.1, 0, 16};
  RunOptions options;
  for (auto n = random() % 4; n > 0; --n) {
    PlaceholderOptions placeholder;
    placeholder.step = steps[random() % steps.size()];
    if (options.placeholders.empty() && placeholder.step == 0) placeholder.step = 1;
    placeholder.width = random() % 3 == 0 ? random() % 8 : 0;
    const auto base = random() % 4;
    placeholder.base = base == 1   ? NumberBase::kHexLower
                       : base == 2 ? NumberBase::kHexUpper
                                   : NumberBase::kDecimal;
    options.placeholders.push_back(placeholder);
  }
  if (random() % 4 == 0) options.blocks = random() % 30;
  return options;
}

// Nested ranges: the job of four stack members of 48 ports each, the edge
// cases of every and cycle, and their problems.
TEST(RunPlanOptions, NestedRanges) {
  RunOptions ports;
  ports.placeholders = {{.every = 48}, {.cycle = 48}};
  const RunPlan stack("Gi{1}/0/{2}", "1,1", "4", Encoding::kUtf8, ports);
  const std::vector<std::string> blocks = Blocks(stack);
  ASSERT_EQ(blocks.size(), 192u);
  EXPECT_EQ(blocks[0], "Gi1/0/1");
  EXPECT_EQ(blocks[47], "Gi1/0/48");
  EXPECT_EQ(blocks[48], "Gi2/0/1");
  EXPECT_EQ(blocks[191], "Gi4/0/48");
  // 192 blocks of "Gi", "/0/" and LF, the digits of {1} once each, and
  // four times the digits of 1 to 48.
  EXPECT_EQ(stack.Measure(LineEnd::kLf), (RunMeasure{192, 192 * 7 + 4 * (9 + 39 * 2), 192, true}));

  using Cause = OptionProblem::Cause;
  const struct {
    RunOptions options;
    std::optional<Cause> cause;
    std::size_t placeholder;
  } rows[] = {
      {{.placeholders = {{.every = 0}}, .blocks = {}}, Cause::kEveryOutOfRange, 1},
      {{.placeholders = {{}, {.every = kMaxBlocks + 1}}, .blocks = {}}, Cause::kEveryOutOfRange, 2},
      {{.placeholders = {{}, {.cycle = 0}}, .blocks = {}}, Cause::kCycleOutOfRange, 2},
      {{.placeholders = {{.cycle = 3}}, .blocks = {}}, Cause::kCycleWithEnd, 1},
      {{.placeholders = {{.cycle = 3}}, .blocks = 7}, std::nullopt, 0},
      {{.placeholders = {{.every = kMaxBlocks}, {.cycle = kMaxBlocks}}, .blocks = 5},
       std::nullopt,
       0},
      // 5 values of {1} times 2^31: more blocks than a run makes.
      {{.placeholders = {{.every = kMaxBlocks}, {.cycle = kMaxBlocks}}, .blocks = {}},
       Cause::kTooManyBlocks,
       1},
  };
  for (const auto& row : rows) {
    const RunPlan plan("{1}{2}", "1,1", "5", Encoding::kUtf8, row.options);
    ASSERT_EQ(plan.option_problem().has_value(), row.cause.has_value());
    if (row.cause) {
      EXPECT_EQ(plan.option_problem()->cause, *row.cause);
      EXPECT_EQ(plan.option_problem()->placeholder, row.placeholder);
    }
  }
  // The largest run that an every makes, and one block beyond it, which is
  // refused with the number asked for rather than cut short.
  EXPECT_EQ(RunPlan("{1}", "1", "2", Encoding::kUtf8,
                    {.placeholders = {{.every = kMaxBlocks / 2}}, .blocks = {}})
                .blocks(),
            kMaxBlocks);
  const RunPlan beyond("{1}", "1", "3", Encoding::kUtf8,
                       {.placeholders = {{.every = kMaxBlocks / 2}}, .blocks = {}});
  ASSERT_TRUE(beyond.option_problem());
  EXPECT_EQ(beyond.option_problem()->value, 3.0 * static_cast<double>(kMaxBlocks / 2));
  // A cycle keeps a hexadecimal value in range where the straight run would
  // leave it: 10^19 and 1.1 x 10^19 again and again.
  RunOptions hex_cycle{
      .placeholders = {{}, {.step = 1e18, .base = NumberBase::kHexLower, .cycle = 2}},
      .blocks = {}};
  EXPECT_FALSE(RunPlan("{2}", "1,1e19", "1000", Encoding::kUtf8, hex_cycle).option_problem());
  hex_cycle.placeholders[1].cycle.reset();
  EXPECT_EQ(RunPlan("{2}", "1,1e19", "1000", Encoding::kUtf8, hex_cycle).option_problem()->cause,
            Cause::kHexOutOfRange);
}

// The reference's run: how many blocks, and their text with each block
// followed by the line end.
struct ReferenceText {
  std::size_t blocks = 0;
  std::string text;
};

// The plan's blocks and pieces (in a random piece size) against the plain
// reference; the reference's run, or nothing where they differ.
std::optional<ReferenceText> ReferenceRun(const RunPlan& plan, const std::string& tmpl,
                                          const std::string& start, const std::string& end,
                                          const RunOptions& options, LineEnd line_end,
                                          std::mt19937& random, const std::string& where) {
  const auto expected = test_support::LiteralRunWithOptions(tmpl, start, end, options);
  EXPECT_EQ(Blocks(plan), expected) << where;
  if (Blocks(plan) != expected) return std::nullopt;
  std::string joined;
  for (const auto& block : expected) joined += block + (line_end == LineEnd::kCrLf ? "\r\n" : "\n");
  std::string pieces;
  plan.GeneratePieces(
      line_end, [&](std::string_view piece) { pieces.append(piece); }, 1 + random() % 64);
  EXPECT_EQ(pieces, joined) << where;
  if (pieces != joined) return std::nullopt;
  return ReferenceText{expected.size(), joined};
}

// Random nested ranges, with steps, widths and hexadecimal mixed in, against
// the plain reference: the blocks, the pieces, and both measures.
TEST(RunPlanOptions, NestedRangesMatchTheReferenceOnRandomInput) {
  std::mt19937 random(2121);
  int checked = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string tmpl = test_support::RandomTemplate(random);
    const std::string start = test_support::RandomStartList(random);
    const std::string end = std::to_string(static_cast<int>(random() % 40) - 10);
    RunOptions options = RandomOptions(random);
    options.placeholders.resize(std::max<std::size_t>(options.placeholders.size(), 2));
    for (PlaceholderOptions& placeholder : options.placeholders) {
      if (random() % 2 == 0) placeholder.every = 1 + static_cast<std::int64_t>(random() % 5);
      if (random() % 3 == 0) placeholder.cycle = 1 + static_cast<std::int64_t>(random() % 6);
    }
    if (!options.blocks && random() % 2 == 0) options.placeholders[0].cycle.reset();
    const RunPlan plan(tmpl, start, end, Encoding::kUtf8, options);
    if (plan.option_problem() || plan.blocks() > 5000) continue;
    ++checked;
    const std::string where = testing::PrintToString(tmpl) + " | " + start + " | " + end;
    const std::optional<ReferenceText> run =
        ReferenceRun(plan, tmpl, start, end, options, LineEnd::kLf, random, where);
    ASSERT_TRUE(run.has_value());
    const std::string& joined = run->text;
    const RunMeasure measure = plan.Measure(LineEnd::kLf);
    if (measure.exact) {
      EXPECT_EQ(measure.bytes, joined.size()) << where;
    } else {
      EXPECT_GE(measure.bytes, joined.size()) << where;
    }
    EXPECT_EQ(plan.MeasureExactly(LineEnd::kLf).bytes, joined.size()) << where;
  }
  EXPECT_GT(checked, 1000);
}

// IPv4 addresses: carries from one byte to the next, a /30 per link, starts
// and ends written as dotted quads or numbers, the edges of the range, and
// the problems, all against the plain reference.
TEST(RunPlanOptions, Ip4Addresses) {
  const PlaceholderOptions ip4{.base = NumberBase::kIp4};
  const PlaceholderOptions link{.step = 4, .base = NumberBase::kIp4};
  const PlaceholderOptions down{.step = -1, .base = NumberBase::kIp4};
  struct Row {
    std::string_view tmpl;
    std::string_view start;
    std::string_view end;
    RunOptions options;
    std::vector<std::string> blocks;
  };
  const std::vector<Row> rows = {
      {"ip {1}",
       "10.0.0.254",
       "10.0.1.0",
       {.placeholders = {ip4}, .blocks = {}},
       {"ip 10.0.0.254", "ip 10.0.0.255", "ip 10.0.1.0"}},
      {"{1}",
       "10.1.0.1",
       "10.1.0.9",
       {.placeholders = {link}, .blocks = {}},
       {"10.1.0.1", "10.1.0.5", "10.1.0.9"}},
      {"{1}",
       " 167772161 ",
       "167772162",
       {.placeholders = {ip4}, .blocks = {}},
       {"10.0.0.1", "10.0.0.2"}},
      // Beyond 2^31: not cut to a 32-bit signed number.
      {"{1}",
       "255.255.255.254",
       "4294967295",
       {.placeholders = {ip4}, .blocks = {}},
       {"255.255.255.254", "255.255.255.255"}},
      {"{1}", "0.0.0.1", "0.0.0.0", {.placeholders = {down}, .blocks = {}}, {"0.0.0.1", "0.0.0.0"}},
      {"{1}", "192.168.1.1", "192.168.1.0", {.placeholders = {ip4}, .blocks = {}}, {}},
      // Not {1}: the start member alone is an address, the end counts blocks.
      {"{1} {2}",
       "1,10.0.0.255",
       "2",
       {.placeholders = {{}, ip4}, .blocks = {}},
       {"1 10.0.0.255", "2 10.0.1.0"}},
      {"{1}",
       "1.2.3.4",
       "",
       {.placeholders = {{.base = NumberBase::kIp4, .every = 2}}, .blocks = 3},
       {"1.2.3.4", "1.2.3.4", "1.2.3.5"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.start) + " | " + std::string(row.end));
    const RunPlan plan(row.tmpl, row.start, row.end, Encoding::kUtf8, row.options);
    ASSERT_FALSE(plan.option_problem());
    EXPECT_EQ(Blocks(plan), row.blocks);
    EXPECT_EQ(test_support::LiteralRunWithOptions(row.tmpl, row.start, row.end, row.options),
              row.blocks);
    std::size_t bytes = 0;
    for (const auto& block : row.blocks) bytes += block.size() + 1;
    EXPECT_EQ(plan.MeasureExactly(LineEnd::kLf).bytes, bytes);
  }

  using Cause = OptionProblem::Cause;
  struct ProblemCase {
    std::string_view start;
    std::string_view end;
    RunOptions options;
    Cause cause;
    std::size_t placeholder;
  };
  const std::vector<ProblemCase> problems = {
      {"255.255.255.255",
       "4294967296",
       {.placeholders = {ip4}, .blocks = {}},
       Cause::kAddressEndOutOfRange,
       1},
      {"0.0.0.0", "-1", {.placeholders = {down}, .blocks = {}}, Cause::kAddressEndOutOfRange, 1},
      {"1.1.1.1", "1.1.1", {.placeholders = {ip4}, .blocks = {}}, Cause::kAddressEndOutOfRange, 1},
      {"255.255.255.255", "", {.placeholders = {ip4}, .blocks = 2}, Cause::kAddressOutOfRange, 1},
      {"0.0.0.0", "", {.placeholders = {down}, .blocks = 2}, Cause::kAddressOutOfRange, 1},
      {"1,256.0.0.1", "1", {.placeholders = {{}, ip4}, .blocks = {}}, Cause::kAddressNotWhole, 2},
      {"1,4294967296",
       "1",
       {.placeholders = {{}, ip4}, .blocks = {}},
       Cause::kAddressOutOfRange,
       2},
      {"4294967296", "5", {.placeholders = {ip4}, .blocks = {}}, Cause::kAddressOutOfRange, 1},
      {"1.5", "3", {.placeholders = {ip4}, .blocks = {}}, Cause::kAddressNotWhole, 1},
      {"1",
       "3",
       {.placeholders = {{.step = 0.5, .base = NumberBase::kIp4}}, .blocks = {}},
       Cause::kAddressNotWhole,
       1},
  };
  for (const auto& row : problems) {
    SCOPED_TRACE(std::string(row.start) + " | " + std::string(row.end));
    const RunPlan plan("{1}{2}", row.start, row.end, Encoding::kUtf8, row.options);
    ASSERT_TRUE(plan.option_problem());
    EXPECT_EQ(plan.option_problem()->cause, row.cause);
    EXPECT_EQ(plan.option_problem()->placeholder, row.placeholder);
  }
  // What a dotted quad is: four parts of one to three digits, 0 to 255.
  for (const std::string_view text : {"1.2.3", "1.2.3.4.5", "1..2.3", "01.2.3.4x", " 1.2.3.4",
                                      "1.2.3.256", "1.2.3.0004", "", "a.b.c.d"}) {
    EXPECT_EQ(ReadIp4(text), std::nullopt) << text;
  }
  EXPECT_EQ(ReadIp4("0.0.0.0"), 0.0);
  EXPECT_EQ(ReadIp4("255.255.255.255"), kMaxIp4);
  EXPECT_EQ(ReadIp4("001.002.003.004"), 16909060.0);
}

// Dotted quads are measured byte by byte, exactly and without making the
// run, whatever its length: with --every and --cycle mixed in, against the
// blocks made, and the largest run of the issue against its sum by hand.
TEST(RunPlanMeasure, Ip4RunsAreMeasuredExactly) {
  std::mt19937 random(4021);
  const std::vector<double> starts = {0, 9, 99, 250, 65530, 16777210, 2147483640, 4294960000};
  const std::vector<double> steps = {1, -1, 4, 256, -256, 65536, 16777216, 7919};
  for (int i = 0; i < 300; ++i) {
    PlaceholderOptions ip4{.step = steps[random() % steps.size()], .base = NumberBase::kIp4};
    if (random() % 2 == 0) ip4.every = 1 + static_cast<std::int64_t>(random() % 7);
    if (random() % 2 == 0) ip4.cycle = 1 + static_cast<std::int64_t>(random() % 3000);
    const RunOptions options{.placeholders = {{}, ip4},
                             .blocks = 1 + static_cast<std::int64_t>(random() % 6000)};
    const std::string list =
        "1," + std::to_string(static_cast<std::int64_t>(starts[random() % starts.size()] +
                                                        static_cast<double>(random() % 8)));
    const RunPlan plan("ip {2} {1}", list, "", Encoding::kUtf8, options);
    if (plan.option_problem()) continue;
    const std::string where = list + " step " + std::to_string(ip4.step) + " every " +
                              std::to_string(ip4.every) + " cycle " +
                              std::to_string(ip4.cycle.value_or(0));
    std::uint64_t bytes = 0;
    plan.Generate([&](std::string_view block) { bytes += block.size() + 1; });
    const RunMeasure measure = plan.Measure(LineEnd::kLf);
    EXPECT_TRUE(measure.exact) << where;
    EXPECT_EQ(measure.bytes, bytes) << where;
  }
  // 0.0.0.1 to 128.0.0.0: 2^31 addresses, "ip address " and LF in each
  // block. Of 0.0.0.0 to 127.255.255.255 each lower byte takes every value
  // 2^23 times and the top byte every value from 0 to 127 2^24 times; the
  // digits of 0 to 255 add up to 658, of 0 to 127 to 10 + 180 + 84 = 274.
  // The run has 128.0.0.0 (6 digits) in place of 0.0.0.0 (4).
  const RunOptions largest{.placeholders = {{.base = NumberBase::kIp4}}, .blocks = kMaxBlocks};
  const auto blocks = static_cast<std::uint64_t>(kMaxBlocks);
  const std::uint64_t digits = 3 * (blocks / 256) * 658 + (blocks / 128) * 274 + 6 - 4;
  EXPECT_EQ(
      RunPlan("ip address {1}", "0.0.0.1", "", Encoding::kUtf8, largest).Measure(LineEnd::kLf),
      (RunMeasure{kMaxBlocks, blocks * (11 + 3 + 1) + digits, blocks, true}));
}

// MAC addresses in their four forms and both letter cases, carries across
// the groups, the edges of the range, against the plain reference.
TEST(RunPlanOptions, MacAddresses) {
  struct Row {
    std::string_view start;
    PlaceholderOptions options;
    std::vector<std::string> blocks;
  };
  const std::vector<Row> rows = {
      {"00:1a:2b:3c:4d:5e",
       {.base = NumberBase::kMacColons},
       {"00:1a:2b:3c:4d:5e", "00:1a:2b:3c:4d:5f"}},
      {"00-1A-2B-3C-4D-FF",
       {.base = NumberBase::kMacDashes, .upper_case = true},
       {"00-1A-2B-3C-4D-FF", "00-1A-2B-3C-4E-00"}},
      {"001a.2b3c.ffff", {.base = NumberBase::kMacCisco}, {"001a.2b3c.ffff", "001a.2b3d.0000"}},
      {"001A-2B3C-4D5E",
       {.base = NumberBase::kMacHuawei, .upper_case = true},
       {"001A-2B3C-4D5E", "001A-2B3C-4D5F"}},
      {"281474976710654",
       {.base = NumberBase::kMacColons},
       {"ff:ff:ff:ff:ff:fe", "ff:ff:ff:ff:ff:ff"}},
      {" 00:00:00:00:00:01 ",
       {.step = -1, .base = NumberBase::kMacCisco},
       {"0000.0000.0001", "0000.0000.0000"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start);
    const RunOptions options{.placeholders = {row.options}, .blocks = 2};
    const RunPlan plan("{1}", row.start, "", Encoding::kUtf8, options);
    ASSERT_FALSE(plan.option_problem());
    EXPECT_EQ(Blocks(plan), row.blocks);
    EXPECT_EQ(test_support::LiteralRunWithOptions("{1}", row.start, "", options), row.blocks);
  }
  // An end address for {1}, in another form than the start.
  const RunOptions to_end{.placeholders = {{.base = NumberBase::kMacColons}}, .blocks = {}};
  EXPECT_EQ(
      Blocks(RunPlan("{1}", "00:00:00:00:00:fe", "0000.0000.0100", Encoding::kUtf8, to_end)),
      (std::vector<std::string>{"00:00:00:00:00:fe", "00:00:00:00:00:ff", "00:00:00:00:01:00"}));
  using Cause = OptionProblem::Cause;
  const RunOptions two{.placeholders = {{.base = NumberBase::kMacColons}}, .blocks = 2};
  EXPECT_EQ(RunPlan("{1}", "ff:ff:ff:ff:ff:ff", "", Encoding::kUtf8, two).option_problem()->cause,
            Cause::kAddressOutOfRange);
  EXPECT_EQ(RunPlan("{1}", "00:1a:2b:3c:4d", "", Encoding::kUtf8, two).option_problem()->cause,
            Cause::kAddressNotWhole);
  EXPECT_EQ(RunPlan("{1}", "1", "281474976710656", Encoding::kUtf8, to_end).option_problem()->cause,
            Cause::kAddressEndOutOfRange);
  for (const std::string_view text : {"00:1a:2b:3c:4d", "00:1a-2b:3c:4d:5e", "001a:2b3c:4d5e",
                                      "00:1a:2b:3c:4d:5g", "001a.2b3c-4d5e", "0:1a:2b:3c:4d:5e"}) {
    EXPECT_EQ(ReadMac(text), std::nullopt) << text;
  }
  EXPECT_EQ(ReadMac("FF-FF-FF-FF-FF-FF"), kMaxMac);
  // Every MAC address of a form has one length, so the largest run is
  // measured exactly at once.
  const RunOptions largest{.placeholders = {{.base = NumberBase::kMacCisco}}, .blocks = kMaxBlocks};
  EXPECT_EQ(RunPlan("{1}", "0", "", Encoding::kUtf8, largest).Measure(LineEnd::kLf),
            (RunMeasure{kMaxBlocks, static_cast<std::uint64_t>(kMaxBlocks) * 15,
                        static_cast<std::uint64_t>(kMaxBlocks), true}));
}

// Random addresses near the edges of the range and of each byte, random
// steps, nested ranges and a decimal placeholder beside them, against the
// plain reference.
TEST(RunPlanOptions, AddressesMatchTheReferenceOnRandomInput) {
  std::mt19937 random(4242);
  const std::vector<double> starts = {0,        1,          254,        255,        65535,
                                      16777215, 2147483647, 2147483648, 4294967290, 4294967295};
  const std::vector<double> steps = {1, 1, 4, -1, -4, 256, -256, 16777216, 3};
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    const double start = starts[random() % starts.size()] + static_cast<double>(random() % 5);
    std::string start_text = std::to_string(static_cast<std::int64_t>(start));
    if (random() % 2 == 0 && start <= kMaxIp4) {
      const auto address = static_cast<std::uint32_t>(start);
      start_text = std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 255) + "." +
                   std::to_string(address >> 8 & 255) + "." + std::to_string(address & 255);
    }
    RunOptions options;
    // Now and then the same numbers as MAC addresses, in a random form.
    static const std::vector<NumberBase> bases = {NumberBase::kIp4,       NumberBase::kIp4,
                                                  NumberBase::kMacColons, NumberBase::kMacCisco,
                                                  NumberBase::kMacHuawei, NumberBase::kMacDashes};
    options.placeholders = {{.step = steps[random() % steps.size()],
                             .base = bases[random() % bases.size()],
                             .upper_case = random() % 2 == 0},
                            {.step = steps[random() % steps.size()],
                             .width = random() % 2 == 0 ? 0u : 4u,
                             .every = 1 + static_cast<std::int64_t>(random() % 3)}};
    std::string end = std::to_string(static_cast<std::int64_t>(start) +
                                     static_cast<std::int64_t>(random() % 600) - 300);
    if (random() % 3 == 0) {
      options.blocks = random() % 40;
    }
    const std::string tmpl = random() % 2 == 0 ? "ip {1} port {2}" : "{2}{1}{{1}}";
    const std::string list = start_text + "," + std::to_string(random() % 20);
    const RunPlan plan(tmpl, list, end, Encoding::kUtf8, options);
    if (plan.option_problem() || plan.blocks() > 3000) continue;
    ++checked;
    const auto expected = test_support::LiteralRunWithOptions(tmpl, list, end, options);
    const std::string where = tmpl + " | " + list + " | " + end;
    ASSERT_EQ(Blocks(plan), expected) << where;
    std::string joined;
    for (const auto& block : expected) joined += block + "\r\n";
    std::string pieces;
    plan.GeneratePieces(
        LineEnd::kCrLf, [&](std::string_view piece) { pieces.append(piece); }, 1 + random() % 64);
    ASSERT_EQ(pieces, joined) << where;
    EXPECT_EQ(plan.MeasureExactly(LineEnd::kCrLf).bytes, joined.size()) << where;
  }
  EXPECT_GT(checked, 1000);
}

// Random templates, start lists and options against the plain reference: the
// blocks, the pieces, and the exact measure.
TEST(RunPlanOptions, MatchTheReferenceOnRandomInput) {
  std::mt19937 random(2026);
  int checked = 0;
  for (int i = 0; i < 6000; ++i) {
    const std::string tmpl = test_support::RandomTemplate(random);
    const std::string start = test_support::RandomStartList(random);
    const std::string end = std::to_string(static_cast<int>(random() % 60) - 20);
    const RunOptions options = RandomOptions(random);
    const RunPlan plan(tmpl, start, end, Encoding::kUtf8, options);
    // Long runs (a start near 2^31 counting down) are the measure tests' part.
    if (plan.option_problem() || plan.blocks() > 5000) continue;
    ++checked;
    const std::string where = testing::PrintToString(tmpl) + " | " + start + " | " + end;
    const std::optional<ReferenceText> run =
        ReferenceRun(plan, tmpl, start, end, options, LineEnd::kCrLf, random, where);
    ASSERT_TRUE(run.has_value());
    const std::string& joined = run->text;
    const RunMeasure measure = plan.Measure(LineEnd::kCrLf);
    EXPECT_EQ(measure.blocks, static_cast<std::int64_t>(run->blocks)) << where;
    EXPECT_GE(measure.bytes, joined.size()) << where;
    EXPECT_EQ(plan.MeasureExactly(LineEnd::kCrLf).bytes, joined.size()) << where;
  }
  EXPECT_GT(checked, 3000);
}

// The pieces' common step copies a block and bumps last digits; runs that
// cross many carries, in every piece size, must equal the blocks one by one.
TEST(RunPlanPieces, StampedBlocksMatchTheBlocksAcrossCarries) {
  std::mt19937 random(31);
  static const std::vector<std::string> templates = {"vlan {1}\r\nport Ethernet0/0/{2}\r\nquit",
                                                     "{1}",
                                                     "{1}{1}{1}{1}{1}",
                                                     "a{1}b{2}c{3}d{4}e",
                                                     "{2}-{1}",
                                                     "no placeholder"};
  for (int i = 0; i < 300; ++i) {
    const std::string& tmpl = templates[random() % templates.size()];
    std::string start;
    for (int k = 0; k < 4; ++k) {
      if (k > 0) start += ',';
      start += std::to_string(random() % 3 == 0 ? random() % 1000 : random() % 20);
    }
    RunOptions options;
    for (int k = 0; k < 4; ++k) {
      PlaceholderOptions placeholder;
      if (random() % 3 == 0) placeholder.width = random() % 6;
      if (random() % 3 == 0) placeholder.base = NumberBase::kHexLower;
      if (random() % 5 == 0) placeholder.base = NumberBase::kHexUpper;
      options.placeholders.push_back(placeholder);
    }
    const std::string end = std::to_string(random() % 2000);
    const RunPlan plan(tmpl, start, end, Encoding::kUtf8, options);
    std::string joined;
    plan.Generate([&](std::string_view block) {
      joined.append(block);
      joined.append("\n");
    });
    for (std::size_t piece_size : {std::size_t{1}, std::size_t{97}, std::size_t{4096}}) {
      std::string pieces;
      plan.GeneratePieces(
          LineEnd::kLf, [&](std::string_view piece) { pieces.append(piece); }, piece_size);
      ASSERT_EQ(pieces, joined) << tmpl << " | " << start << " | " << end << " | " << piece_size;
    }
  }
}

}  // namespace
}  // namespace cmdgen
