// Fuzzes the engine's run against the literal procedure, and the run plan's
// measure and pieces against its blocks. The input is a flags byte, then the template, the start
// list and the end number separated by NUL bytes (a NUL never occurs inside a text). Flag bit 0
// picks the encoding; a run that would make more than eight steps has its end number replaced by
// first + (flags >> 1) % 8, so that every input stays small.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/number.h"
#include "generation/run_plan.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/literal_procedure.h"

namespace cmdgen {
namespace {

// Upper bound on blocks per input, and also the modulus that picks how far past the first bound a
// clamped end number lands.
constexpr std::int64_t kMaxSteps = 8;

using Procedure = void (*)(std::string_view, std::string_view, std::string_view, BlockConsumer,
                           Encoding);

// Runs one procedure and copies every block it hands over into an owned string, so that the runs
// of two procedures can be compared as vectors once both have finished.
std::vector<std::string> Collect(Procedure procedure, std::string_view template_text,
                                 std::string_view start_list, std::string_view end_number,
                                 Encoding encoding) {
  std::vector<std::string> blocks;
  procedure(
      template_text, start_list, end_number,
      [&blocks](std::string_view block) { blocks.emplace_back(block); }, encoding);
  return blocks;
}

}  // namespace
}  // namespace cmdgen

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cmdgen;
  // With no flags byte there is nothing to read, so an empty input is skipped.
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // Each part runs up to the next NUL. A missing separator leaves the later parts empty, and bytes
  // after a third NUL are dropped. For example, "\x01a\0b" gives template "a", start list "b" and
  // an empty end number.
  std::string_view parts[3];
  for (std::string_view& part : parts) {
    const std::size_t nul = rest.find('\0');
    part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  const std::string_view template_text = parts[0];
  const std::string_view start_list = parts[1];
  // Owned rather than a view because the clamp below may replace it.
  std::string end_number(parts[2]);
  const Encoding encoding = (flags & 1) ? Encoding::kDoubleByte : Encoding::kUtf8;

  // The block count comes from the plan before anything is generated, so a huge run is clamped
  // without ever being made.
  std::int64_t steps = RunPlan(template_text, start_list, end_number, encoding).blocks();
  if (steps > kMaxSteps) {
    // The reference's own reading of the first bound, as the literal procedure does it.
    const TextArray members = SplitText(start_list, ",", encoding);
    const std::int32_t first = LowBits32(TruncateToInteger(TextToNumber(members[0], encoding)));
    // For example, flags 0x07 and a first member of 5 give 5 + (7 >> 1) % 8 = 8 as the new end
    // number.
    end_number = std::to_string(std::int64_t{first} + (flags >> 1) % kMaxSteps);
    steps = RunPlan(template_text, start_list, end_number, encoding).blocks();
    // The clamp still has to bring the plan within kMaxSteps; if it does not, the input fails
    // instead of running long.
    if (steps > kMaxSteps) fuzz::Fail("clamping the end number left " + std::to_string(steps));
  }
  // Built from the final end number, so the measure and the pieces describe the same run the two
  // procedures make.
  const RunPlan plan(template_text, start_list, end_number, encoding);

  const auto prepared =
      Collect(&test_support::GenerateCommands, template_text, start_list, end_number, encoding);
  const auto literal = Collect(&test_support::GenerateCommandsLiteral, template_text, start_list,
                               end_number, encoding);
  const std::string inputs = fuzz::Quote(template_text) + " | " + fuzz::Quote(start_list) + " | " +
                             fuzz::Quote(end_number);
  // The plan's block count must equal what the step-by-step reference actually produces.
  if (static_cast<std::int64_t>(literal.size()) != steps) {
    fuzz::Fail("the plan says " + std::to_string(steps) + " but the literal procedure made " +
               std::to_string(literal.size()) + " blocks for " + inputs);
  }
  if (prepared != literal) {
    // Finds the first differing index. If one run is a prefix of the other, the index equals the
    // shorter length and that side prints as "(none)".
    std::size_t step = 0;
    while (step < prepared.size() && step < literal.size() && prepared[step] == literal[step]) {
      ++step;
    }
    fuzz::Fail("prepared and literal differ at step " + std::to_string(step) + " for " + inputs +
               ": " + (step < prepared.size() ? fuzz::Quote(prepared[step]) : "(none)") +
               " against " + (step < literal.size() ? fuzz::Quote(literal[step]) : "(none)"));
  }

  std::uint64_t bytes = 0;
  std::uint64_t line_breaks = 0;
  std::string joined;
  // Flag bit 4 picks the line end; bits 5 to 7 pick the piece size below.
  const LineEnd line_end = (flags & 0x10) ? LineEnd::kLf : LineEnd::kCrLf;
  for (const std::string& block : prepared) {
    joined += block;
    joined += LineEndText(line_end);
  }
  bytes = joined.size();
  // A '\n' counts once, and a '\r' counts only when no '\n' follows it, so a CRLF pair is one
  // break. For example, "a\r\nb\rc\n" counts 3.
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] == '\n' ||
        (joined[i] == '\r' && (i + 1 == joined.size() || joined[i + 1] != '\n'))) {
      ++line_breaks;
    }
  }
  const RunMeasure measure = plan.Measure(line_end);
  // An exact measure must match the byte count; an inexact one is only required to be an upper
  // bound.
  if (measure.blocks != steps || measure.line_breaks != line_breaks ||
      (measure.exact ? measure.bytes != bytes : measure.bytes < bytes)) {
    fuzz::Fail("the measure says " + std::to_string(measure.blocks) + " blocks, " +
               std::to_string(measure.bytes) + (measure.exact ? " bytes, " : " bytes at most, ") +
               std::to_string(measure.line_breaks) + " line breaks, but the run made " +
               std::to_string(steps) + ", " + std::to_string(bytes) + ", " +
               std::to_string(line_breaks) + " for " + inputs);
  }
  std::string pieces;
  // Piece sizes run from 1 to 8 bytes as flags >> 5 goes from 0 to 7.
  const std::size_t piece_size = 1 + (flags >> 5);
  plan.GeneratePieces(
      line_end,
      [&pieces](std::string_view piece) {
        pieces += piece;
        // Returning true asks for the next piece, so the whole run is gathered.
        return true;
      },
      piece_size);
  // Concatenated pieces must equal the blocks each followed by the line end.
  if (pieces != joined) {
    fuzz::Fail("the pieces are " + fuzz::Quote(pieces) + " against " + fuzz::Quote(joined) +
               " for " + inputs);
  }
  return 0;
}
