// The generation procedure step by step, as plainly as it can be written: the
// reference that the engine's runs are compared with.
#ifndef CMDGEN_TESTS_SUPPORT_LITERAL_PROCEDURE_H_
#define CMDGEN_TESTS_SUPPORT_LITERAL_PROCEDURE_H_

#include <string>
#include <string_view>
#include <vector>

#include "generation/consumers.h"
#include "generation/run_plan.h"
#include "generation/text.h"

namespace cmdgen::test_support {

/// The engine's run of the window's inputs: RunPlan's blocks, handed to
/// `consume` one by one, for the tests, benchmarks and fuzzers that compare
/// it with the literal procedure.
/// GenerateCommands("vlan {1}", "5.7", "7.9", f) -> f("vlan 5.7"), f("vlan 6.7"), f("vlan 7.7")
void GenerateCommands(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, BlockConsumer consume,
                      Encoding encoding = Encoding::kUtf8);

/// The procedure as the window's Generate runs it: at each step a fresh copy
/// of the template, each "{k}" found with FindText and replaced with
/// ReplaceText, k = 1, 2, ... in turn.
/// GenerateCommandsLiteral("{{1}}", "1", "1", f) -> f("{1}")
void GenerateCommandsLiteral(std::string_view template_text, std::string_view start_list,
                             std::string_view end_number, BlockConsumer consume,
                             Encoding encoding = Encoding::kUtf8);

/// The same procedure with run options: the blocks counted one by one from
/// the first start number towards the end number, every block of {1}'s
/// value repeated as its every asks (or as many blocks as asked), each value
/// start + i * step with i = j / every modulo the cycle, written with printf
/// for hexadecimal and filled with zeros by hand; a list's values are line i
/// of its text split at its line breaks and tabs, and {1}'s list makes its
/// lines times its every blocks. Each further search for a placeholder in
/// its round begins behind the value just inserted. Only for options
/// without a problem.
/// LiteralRunWithOptions("{1}", "100", "130", {.placeholders = {{.step = 10}}, .blocks = {}})
///   -> {"100", "110", "120", "130"}
std::vector<std::string> LiteralRunWithOptions(std::string_view template_text,
                                               std::string_view start_list,
                                               std::string_view end_number,
                                               const RunOptions& options,
                                               Encoding encoding = Encoding::kUtf8);

}  // namespace cmdgen::test_support

#endif  // CMDGEN_TESTS_SUPPORT_LITERAL_PROCEDURE_H_
