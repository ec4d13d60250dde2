// Runs the worked examples of the engine's public headers and of the literal
// procedure's, the lines of the form "/// F(x) -> y", exactly as they are
// written there. The table below
// holds each example's text beside the code that checks it, and a second test
// reads the headers, so that an example changed, added or dropped in a header
// without its row here fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generation/number.h"
#include "generation/run_plan.h"
#include "generation/text.h"
#include "tests/support/literal_procedure.h"
#include "tests/support/literal_text.h"
#include "tests/support/worked_examples.h"

namespace cmdgen {
namespace {

using enum Encoding;

// The text must match the header line character for character, because the second test compares
// this table with the lines read from the headers.
struct Example {
  std::string text;  // as in the header, after "/// "
  std::function<bool()> holds;
};

// Hands an empty vector to the run, then returns whatever blocks the run appended to it.
std::vector<std::string> Blocks(const std::function<void(std::vector<std::string>&)>& run) {
  std::vector<std::string> blocks;
  run(blocks);
  return blocks;
}

using Strings = std::vector<std::string>;

// Built once, on first use, and shared by both tests. Each row pairs the header line with a lambda
// that returns true only when the example holds.
const std::vector<Example>& Examples() {
  static const std::vector<Example> examples = {
      {R"(GenerateCommands("vlan {1}", "5.7", "7.9", f) -> f("vlan 5.7"), f("vlan 6.7"), f("vlan 7.7"))",
       [] {
         // The consumer copies each block, so the whole run can be compared with the expected
         // list.
         return Blocks([](Strings& out) {
                  test_support::GenerateCommands("vlan {1}", "5.7", "7.9",
                                                 [&](std::string_view b) { out.emplace_back(b); });
                }) == Strings{"vlan 5.7", "vlan 6.7", "vlan 7.7"};
       }},
      {R"(ReadMac("001a.2b3c.4d5e") -> 112394521950)",
       [] { return ReadMac("001a.2b3c.4d5e") == 112394521950.0; }},
      {R"(ReadIp4("10.0.1.0") -> 167772416)", [] { return ReadIp4("10.0.1.0") == 167772416.0; }},
      {R"(kAddressForms[3] -> {"mac-cisco", NumberBase::kMacCisco, false, "001a.2b3c.4d5e"})",
       [] {
         // Compares each field separately, which works whether or not AddressForm has an equality
         // operator.
         const AddressForm& form = kAddressForms[3];
         return form.name == "mac-cisco" && form.base == NumberBase::kMacCisco &&
                !form.upper_case && form.example == "001a.2b3c.4d5e";
       }},
      {R"(FindAddressForm("MAC-DASH")->base -> NumberBase::kMacDashes)",
       [] { return FindAddressForm("MAC-DASH")->base == NumberBase::kMacDashes; }},
      {R"(MaxAddress(NumberBase::kIp4) -> 4294967295)",
       [] { return MaxAddress(NumberBase::kIp4) == 4294967295.0; }},
      {R"(IsAddress(NumberBase::kMacCisco) -> true)",
       [] { return IsAddress(NumberBase::kMacCisco); }},
      {R"(AddressText(167772161, NumberBase::kIp4) -> "10.0.0.1")",
       [] { return AddressText(167772161, NumberBase::kIp4) == "10.0.0.1"; }},
      {R"(LineEndText(LineEnd::kCrLf) -> "\r\n")",
       [] { return LineEndText(LineEnd::kCrLf) == "\r\n"; }},
      {R"(SplitList("\xEF\xBB\xBFsw1\t10.0.0.1\r\nsw2\t10.0.0.2\r\n").shape -> {2, 2, 0, 0})",
       [] {
         // The leading three bytes come before the first row; the expected shape for the two
         // tab-separated rows is {2, 2, 0, 0}.
         return SplitList("\xEF\xBB\xBFsw1\t10.0.0.1\r\nsw2\t10.0.0.2\r\n").shape ==
                ListShape{2, 2, 0, 0};
       }},
      {R"(RunPlan("{1}", "", "", Encoding::kUtf8, {.lists = {{1, "a\tb\n"}}}).TakesList(2) -> true)",
       [] {
         // List 1 is supplied as options, and the example expects TakesList(2) to be true.
         return RunPlan("{1}", "", "", Encoding::kUtf8, {.lists = {{1, "a\tb\n"}}}).TakesList(2);
       }},
      {R"(RunPlan("vlan {1}", "5.7", "7.9").blocks() -> 3)",
       [] { return RunPlan("vlan {1}", "5.7", "7.9").blocks() == 3; }},
      {R"(RunPlan("x", "1124,1", "1146").blocks() -> 23)",
       [] { return RunPlan("x", "1124,1", "1146").blocks() == 23; }},
      {R"(RunPlan("x", "5", "4").why_no_block()->cause -> NoBlock::Cause::kEndBeforeFirst)",
       [] {
         // End 4 lies below first 5, so there is no block, and why_no_block names the cause.
         return RunPlan("x", "5", "4").why_no_block()->cause == NoBlock::Cause::kEndBeforeFirst;
       }},
      {R"(RunPlan("vlan {1}\r\nquit", "8", "11").Measure(LineEnd::kCrLf) -> {4, 58, 8, true})",
       [] {
         // Fields are blocks, bytes, line breaks and exactness. "vlan 8\r\nquit" plus CRLF is 14
         // bytes, the same for 9, and 15 for 10 and 11: 14 + 14 + 15 + 15 = 58. Each block has one
         // inner break and one ending break, 4 × 2 = 8.
         return RunPlan("vlan {1}\r\nquit", "8", "11").Measure(LineEnd::kCrLf) ==
                RunMeasure{4, 58, 8, true};
       }},
      {R"(RunPlan("{1}", "0.1", "3").MeasureExactly(LineEnd::kLf) -> {4, 16, 4, true})",
       [] {
         // The blocks are 0.1, 1.1, 2.1 and 3.1, four in all because the count starts from the
         // integer part 0 and runs to 3; at three characters plus "\n" each, that is 16 bytes.
         return RunPlan("{1}", "0.1", "3").MeasureExactly(LineEnd::kLf) ==
                RunMeasure{4, 16, 4, true};
       }},
      {R"(RunPlan("vlan {1}", "5.7", "7.9").Generate(f) -> f("vlan 5.7"), f("vlan 6.7"), f("vlan 7.7"))",
       [] {
         return Blocks([](Strings& out) {
                  RunPlan("vlan {1}", "5.7", "7.9").Generate([&](std::string_view b) {
                    out.emplace_back(b);
                  });
                }) == Strings{"vlan 5.7", "vlan 6.7", "vlan 7.7"};
       }},
      {R"(RunPlan("{1}", "8", "11").GeneratePieces(LineEnd::kLf, f, 4) -> f({"8\n9\n", 2}), f({"10\n", 1}), f({"11\n", 1}))",
       [] {
         // A limit of 4 bytes fits "8\n9\n" exactly, which is two blocks. "10\n" plus "11\n" would
         // take 6 bytes, so each is its own piece. Each piece is recorded as text "/" block count.
         return Blocks([](Strings& out) {
                  RunPlan("{1}", "8", "11")
                      .GeneratePieces(
                          LineEnd::kLf,
                          [&](Piece p) {
                            out.push_back(std::string(p.text) + "/" + std::to_string(p.blocks));
                          },
                          4);
                }) == Strings{"8\n9\n/2", "10\n/1", "11\n/1"};
       }},
      {R"(TextToNumber("  1.5d2abc") -> 150.0)",
       [] { return TextToNumber("  1.5d2abc") == 150.0; }},
      {R"(NumberTextLength("\xEF\xBC\x91" "2.5x") -> 6)",
       [] {
         // The three escaped bytes and "2.5" make 6; the 'x' ends the number.
         return NumberTextLength(
                    "\xEF\xBC\x91"
                    "2.5x") == 6;
       }},
      {R"(NumberToText(-5) -> "-5")", [] { return NumberToText(-5) == "-5"; }},
      {R"(NumberToText(0.00001) -> "1e-005")", [] { return NumberToText(0.00001) == "1e-005"; }},
      {R"(TruncateToInteger(-2.9) -> -2)", [] { return TruncateToInteger(-2.9) == -2; }},
      {R"(LowBits32(4294967297) -> 1)", [] { return LowBits32(4294967297) == 1; }},
      {R"(WriteNumberText(2.5, out) -> out + 3, "2.5" written)",
       [] {
         char out[kMaxNumberTextLength];
         // Read back through a three-character view, so only the written bytes are compared.
         return detail::WriteNumberText(2.5, out) == out + 3 && std::string_view(out, 3) == "2.5";
       }},
      {R"(NumberToTextExact(0x1.db114efb8811bp+24) -> "31134030.98255")",
       [] { return detail::NumberToTextExact(0x1.db114efb8811bp+24) == "31134030.98255"; }},
      {R"(SplitText("1,,2", ",") -> {"1", "", "2"})",
       [] {
         // An empty field between two commas is kept as an empty member.
         return SplitText("1,,2", ",") == TextArray{"1", "", "2"};
       }},
      {R"(FindText("a{1}b{1}", "{1}", 3) -> 6)",
       [] { return test_support::FindText("a{1}b{1}", "{1}", 3) == 6; }},
      {R"(ReplaceText("vlan {1}", 6, 3, "1124") -> "vlan 1124")",
       [] { return test_support::ReplaceText("vlan {1}", 6, 3, "1124") == "vlan 1124"; }},
      {R"(JoinTexts({"{", "12", "}"}) -> "{12}")",
       [] {
         return test_support::JoinTexts({"{", "12", "}"}) == "{12}";
       }},
      {R"(GenerateCommandsLiteral("{{1}}", "1", "1", f) -> f("{1}"))",
       [] {
         // The outer braces stay as text around the completed {1}, giving "{1}".
         return Blocks([](Strings& out) {
                  test_support::GenerateCommandsLiteral(
                      "{{1}}", "1", "1", [&](std::string_view b) { out.emplace_back(b); });
                }) == Strings{"{1}"};
       }},
      {R"(LiteralRunWithOptions("{1}", "100", "130", {.placeholders = {{.step = 10}}, .blocks = {}}) -> {"100", "110", "120", "130"})",
       [] {
         // With a step of 10 the placeholder advances 10 per block while four blocks are counted,
         // from 100 to 130.
         return test_support::LiteralRunWithOptions(
                    "{1}", "100", "130", {.placeholders = {{.step = 10}}, .blocks = {}}) ==
                Strings{"100", "110", "120", "130"};
       }},
      {R"(CountLineBreaks("a\r\nb\rc\n") -> 3)",
       [] { return CountLineBreaks("a\r\nb\rc\n") == 3; }},
      {R"(CharacterLength("\xE4\xB8\xAD{", 0, kUtf8) -> 3)",
       [] { return detail::CharacterLength("\xE4\xB8\xAD{", 0, kUtf8) == 3; }},
  };
  return examples;
}

TEST(WorkedExamples, HoldAsWritten) {
  // Every example is run even after one fails, and each failure prints its text.
  for (const Example& example : Examples()) EXPECT_TRUE(example.holds()) << example.text;
}

// The header lines of the "generation" folder and the two support headers must match the table,
// and an empty result means they do. This catches an example that was added, changed or dropped on
// one side only.
TEST(WorkedExamples, TableMatchesTheHeaders) {
  std::vector<std::string> table;
  for (const Example& example : Examples()) table.push_back(example.text);
  EXPECT_EQ(TableAgainstHeaders(WorkedExamplesIn({"generation", "tests/support/literal_procedure.h",
                                                  "tests/support/literal_text.h"}),
                                table),
            "");
}

}  // namespace
}  // namespace cmdgen
