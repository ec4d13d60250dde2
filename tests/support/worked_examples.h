// The worked examples in the doc comments of the project's headers, read as
// written, for the tests that check each example and keep their tables in
// step with the headers.
#ifndef CMDGEN_TESTS_SUPPORT_WORKED_EXAMPLES_H_
#define CMDGEN_TESTS_SUPPORT_WORKED_EXAMPLES_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cmdgen {

/// The worked examples of the headers named by `paths`, relative to the
/// source tree: a folder stands for the .h files directly inside it. An
/// example is a "///" line holding " -> ", together with the lines after it
/// that are indented further (a call split before its arrow or a long
/// result), joined by single spaces; in file order, folders in name order.
/// For "/// F(x)\n///   -> y": WorkedExamplesIn({"dir"}) -> {"F(x) -> y"}
std::vector<std::string> WorkedExamplesIn(std::initializer_list<std::string_view> paths);

}  // namespace cmdgen

#endif  // CMDGEN_TESTS_SUPPORT_WORKED_EXAMPLES_H_
