// The worked examples in the doc comments of the project's headers, read as
// written, for the tests that check each example and keep their tables in
// step with the headers.
#ifndef CMDGEN_TESTS_SUPPORT_WORKED_EXAMPLES_H_
#define CMDGEN_TESTS_SUPPORT_WORKED_EXAMPLES_H_

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cmdgen {

/// The worked examples of the headers named by `paths`, relative to the
/// source tree, as written: a folder stands for the .h files directly inside
/// it. An example is the text of a "///" line after "/// ", joined by single
/// spaces with the "///" lines after it that are indented further (a call
/// split before its arrow, a long result), wherever the whole holds " -> ";
/// so "/// F(x)" over "///   -> y" gives "F(x) -> y". In file order, the
/// files of a folder in name order.
std::vector<std::string> WorkedExamplesIn(std::initializer_list<std::string_view> paths);

/// Where a test's table of examples and the headers' examples part, one line
/// each ("no check for the example: ..." or "no header holds the example:
/// ..."); empty when every example has its row and every row its example, as
/// often as it is written.
std::string TableAgainstHeaders(std::vector<std::string> in_headers,
                                std::vector<std::string> in_table);

/// The same for a table of checks keyed by the example's text.
template <typename Check>
std::string TableAgainstHeaders(const std::vector<std::string>& in_headers,
                                const std::map<std::string, Check>& checks) {
  std::vector<std::string> in_table;
  for (const auto& row : checks) in_table.push_back(row.first);
  return TableAgainstHeaders(in_headers, std::move(in_table));
}

}  // namespace cmdgen

#endif  // CMDGEN_TESTS_SUPPORT_WORKED_EXAMPLES_H_
