// Runs the worked examples of the engine's public headers, the lines of the
// form "/// F(x) -> y", exactly as they are written there. The table below
// holds each example's text beside the code that checks it, and a second test
// reads the headers, so that an example changed, added or dropped in a header
// without its row here fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generation/generate.h"
#include "generation/number.h"
#include "generation/text.h"
#include "tests/support/worked_examples.h"

namespace cmdgen {
namespace {

using enum Encoding;

struct Example {
  std::string text;  // as in the header, after "/// "
  std::function<bool()> holds;
};

std::vector<std::string> Blocks(const std::function<void(std::vector<std::string>&)>& run) {
  std::vector<std::string> blocks;
  run(blocks);
  return blocks;
}

using Strings = std::vector<std::string>;

const std::vector<Example>& Examples() {
  static const std::vector<Example> examples = {
      {R"(GenerateCommands("vlan {1}", "5.7", "7.9", f) -> f("vlan 5.7"), f("vlan 6.7"), f("vlan 7.7"))",
       [] {
         return Blocks([](Strings& out) {
                  GenerateCommands("vlan {1}", "5.7", "7.9",
                                   [&](std::string_view b) { out.emplace_back(b); });
                }) == Strings{"vlan 5.7", "vlan 6.7", "vlan 7.7"};
       }},
      {R"(CountSteps("1124,1", "1146") -> 23)", [] { return CountSteps("1124,1", "1146") == 23; }},
      {R"(GeneratePieces("{1}", "8", "11", "\n", f, kUtf8, 4) -> f("8\n9\n"), f("10\n"), f("11\n"))",
       [] {
         return Blocks([](Strings& out) {
                  GeneratePieces(
                      "{1}", "8", "11", "\n",
                      [&](std::string_view p) {
                        out.emplace_back(p);
                        return true;
                      },
                      kUtf8, 4);
                }) == Strings{"8\n9\n", "10\n", "11\n"};
       }},
      {R"(MeasureRun("vlan {1}\r\nquit", "8", "11") -> {4, 50, 4, true})",
       [] {
         const RunMeasure m = MeasureRun("vlan {1}\r\nquit", "8", "11");
         return m.blocks == 4 && m.bytes == 50 && m.line_breaks == 4 && m.exact;
       }},
      {R"(GenerateCommandsLiteral("{{1}}", "1", "1", f) -> f("{1}"))",
       [] {
         return Blocks([](Strings& out) {
                  detail::GenerateCommandsLiteral("{{1}}", "1", "1",
                                                  [&](std::string_view b) { out.emplace_back(b); });
                }) == Strings{"{1}"};
       }},
      {R"(GenerateCommandsOrdered("{{1}}", "2,7", "3", f) -> f("7"), f("{3}"))",
       [] {
         return Blocks([](Strings& out) {
                  detail::GenerateCommandsOrdered("{{1}}", "2,7", "3",
                                                  [&](std::string_view b) { out.emplace_back(b); });
                }) == Strings{"7", "{3}"};
       }},
      {R"(TextToNumber("  1.5d2abc") -> 150.0)",
       [] { return TextToNumber("  1.5d2abc") == 150.0; }},
      {R"(NumberToText(-5) -> "-5")", [] { return NumberToText(-5) == "-5"; }},
      {R"(NumberToText(0.00001) -> "1e-005")", [] { return NumberToText(0.00001) == "1e-005"; }},
      {R"(TruncateToInteger(-2.9) -> -2)", [] { return TruncateToInteger(-2.9) == -2; }},
      {R"(LowBits32(4294967297) -> 1)", [] { return LowBits32(4294967297) == 1; }},
      {R"(NumberToTextExact(0x1.db114efb8811bp+24) -> "31134030.98255")",
       [] { return detail::NumberToTextExact(0x1.db114efb8811bp+24) == "31134030.98255"; }},
      {R"(SplitText("1,,2", ",") -> {"1", "", "2"})",
       [] {
         return SplitText("1,,2", ",") == TextArray{"1", "", "2"};
       }},
      {R"(FindText("a{1}b{1}", "{1}", 3) -> 6)",
       [] { return FindText("a{1}b{1}", "{1}", 3) == 6; }},
      {R"(ReplaceText("vlan {1}", 6, 3, "1124") -> "vlan 1124")",
       [] { return ReplaceText("vlan {1}", 6, 3, "1124") == "vlan 1124"; }},
      {R"(JoinTexts({"{", "12", "}"}) -> "{12}")",
       [] {
         return JoinTexts({"{", "12", "}"}) == "{12}";
       }},
      {R"(CountLineBreaks("a\r\nb\rc\n") -> 3)",
       [] { return CountLineBreaks("a\r\nb\rc\n") == 3; }},
      {R"(CharacterLength("\xE4\xB8\xAD{", 0, kUtf8) -> 3)",
       [] { return detail::CharacterLength("\xE4\xB8\xAD{", 0, kUtf8) == 3; }},
  };
  return examples;
}

TEST(WorkedExamples, HoldAsWritten) {
  for (const Example& example : Examples()) EXPECT_TRUE(example.holds()) << example.text;
}

TEST(WorkedExamples, TableMatchesTheHeaders) {
  std::vector<std::string> table;
  for (const Example& example : Examples()) table.push_back(example.text);
  EXPECT_EQ(TableAgainstHeaders(WorkedExamplesIn({"generation"}), table), "");
}

}  // namespace
}  // namespace cmdgen
