// Fuzzes cmdgen-cli's command line: random argument lists through the parser,
// the run plan and the tool's words. The input is the arguments separated by
// NUL bytes (a NUL never occurs inside an argument). Every refusal must be one
// line that quotes what it judged; a usable command line must plan, measure
// and make its first piece without trouble. No file is read: the run takes a
// fixed template in place of a template file, and a --values list takes its
// file's name as its text (standard input a fixed table), so that the names
// bring the lines, tabs and values that the lists are tried with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/line_ends.h"
#include "cli/messages.h"
#include "cli/quote.h"
#include "generation/run_plan.h"
#include "tests/fuzz/fuzz_check.h"

namespace cmdgen {
namespace {

// More arguments than this tell the parser nothing new.
constexpr std::size_t kMaxArguments = 40;

// The template that stands for a template file.
constexpr std::string_view kFileTemplate = "vlan {1}\nport {2}/{3}\n";

// The list that stands for standard input: a table of two columns, an empty
// value and a value that holds a placeholder.
constexpr std::string_view kInputList = "core\t10.0.0.1\r\n\t{2}\r\nedge\t\r\n";

// A message is one line of text: no control character reaches the terminal.
void CheckLine(const std::string& message, std::string_view what, const std::string& inputs) {
  if (message.empty()) fuzz::Fail(std::string(what) + " without words for " + inputs);
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      fuzz::Fail(std::string(what) + " " + fuzz::Quote(message) +
                 " holds a control character for " + inputs);
    }
  }
}

void CheckQuotes(const std::string& message, const std::string& text, const std::string& inputs) {
  if (message.find(cli::Quoted(text)) == std::string::npos) {
    fuzz::Fail("the message " + fuzz::Quote(message) + " does not quote " + fuzz::Quote(text) +
               " for " + inputs);
  }
}

}  // namespace
}  // namespace cmdgen

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cmdgen;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  while (!rest.empty() && arguments.size() < kMaxArguments) {
    const std::size_t nul = rest.find('\0');
    arguments.push_back(rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  std::string inputs;
  for (const std::string_view argument : arguments) inputs += fuzz::Quote(argument) + " ";

  const cli::ParseResult parsed = cli::ParseCommandLine(arguments);
  if (parsed.problem) {
    const std::string message = cli::UsageProblemText(*parsed.problem);
    CheckLine(message, "a usage problem", inputs);
    if (!parsed.problem->text.empty()) CheckQuotes(message, parsed.problem->text, inputs);
    // An option spelled by the user is quoted; one that names a list
    // ("the --step item ...") is named as it is.
    const std::string& option = parsed.problem->option;
    const auto cause = parsed.problem->cause;
    const bool names_list = cause == cli::UsageProblem::Cause::kBadStep ||
                            cause == cli::UsageProblem::Cause::kBadFormat ||
                            cause == cli::UsageProblem::Cause::kBadCount ||
                            cause == cli::UsageProblem::Cause::kListItem;
    // A list is named by its file, quoted, unless it is standard input.
    const std::string& file = parsed.problem->file;
    if (!file.empty() && file != "-") CheckQuotes(message, file, inputs);
    if (names_list && message.find("the " + option + " item ") == std::string::npos) {
      fuzz::Fail("the message " + fuzz::Quote(message) + " does not name " + option + " for " +
                 inputs);
    }
    if (!names_list && !option.empty()) CheckQuotes(message, option, inputs);
    return 0;
  }
  const cli::CommandLine& line = parsed.command_line;
  if (line.action != cli::Action::kGenerate) return 0;

  std::string template_text = line.template_text.value_or(std::string(kFileTemplate));
  if (line.normalize_lines) {
    template_text = cli::TemplateFromTextFile(template_text, LineEndText(line.line_end));
  }
  RunOptions options = line.run_options;
  for (const cli::ValuesFile& list : line.values_files) {
    options.lists.push_back(
        {list.placeholder, list.path == "-" ? std::string(kInputList) : list.path});
  }
  const RunPlan plan(template_text, line.start_list.value_or(""), line.end_number.value_or(""),
                     line.encoding, std::move(options));
  if (const auto& problem = plan.option_problem()) {
    CheckLine(cli::OptionProblemText(*problem, line), "an option problem", inputs);
    if (plan.blocks() != 0) fuzz::Fail("an option problem with blocks for " + inputs);
    return 0;
  }
  for (const std::string& note : cli::RunNotes(line, template_text, plan)) {
    CheckLine(note, "a note", inputs);
  }
  if (const auto reason = plan.why_no_block()) {
    CheckLine(cli::NoBlockText(*reason, line), "a reason for no block", inputs);
    return 0;
  }
  if (plan.blocks() < 1 || plan.blocks() > kMaxBlocks) {
    fuzz::Fail("the plan makes " + std::to_string(plan.blocks()) + " blocks for " + inputs);
  }
  const RunMeasure measure = plan.Measure(line.line_end);
  if (measure.blocks != plan.blocks()) fuzz::Fail("the measure's blocks differ for " + inputs);
  // The first piece alone: the run may be 2^31 blocks long.
  std::uint64_t first = 0;
  std::int64_t first_blocks = 0;
  plan.GeneratePieces(
      line.line_end,
      [&](Piece piece) {
        first = piece.text.size();
        first_blocks = piece.blocks;
        return false;
      },
      4096);
  if (first_blocks < 1 || first > measure.bytes) {
    fuzz::Fail("the first piece holds " + std::to_string(first_blocks) + " blocks of " +
               std::to_string(first) + " bytes, and the measure says " +
               std::to_string(measure.bytes) + " for " + inputs);
  }
  // Where the first piece is the whole run, an exact measure must match it.
  if (first_blocks == plan.blocks() && measure.exact && first != measure.bytes) {
    fuzz::Fail("the run has " + std::to_string(first) + " bytes, the measure says " +
               std::to_string(measure.bytes) + " for " + inputs);
  }
  return 0;
}
