/*
 * Collects the worked examples from the doc comments of headers and compares them with a test's
 * table of examples. WorkedExamplesIn resolves each path against CMDGEN_SOURCE_DIR and expands a
 * folder into its .h files. It hands each file to ReadExamples, which appends to one shared vector
 * in file order. TableAgainstHeaders treats both lists as multisets: it sorts them and takes the
 * set difference in each direction.
 */
#include "tests/support/worked_examples.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cmdgen {
namespace {

constexpr std::string_view kDocComment = "/// ";

// The text of a doc comment line after "/// ", or nothing for any other line.
bool DocText(std::string_view line, std::string_view& text) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  line.remove_prefix(start);
  if (!line.starts_with(kDocComment)) return false;
  text = line.substr(kDocComment.size());
  return true;
}

void ReadExamples(const std::filesystem::path& header, std::vector<std::string>& examples) {
  std::ifstream in(header);
  if (!in) throw std::runtime_error("cannot read " + header.string());
  std::string example;  // the example being gathered, with its continuations
  // An example is kept only if its whole text, continuations included, holds " -> ". Any other run
  // of doc lines is dropped.
  const auto finish = [&] {
    if (example.find(" -> ") != std::string::npos) examples.push_back(example);
    example.clear();
  };
  for (std::string line; std::getline(in, line);) {
    std::string_view text;
    if (!DocText(line, text)) {
      finish();
      continue;
    }
    // A line whose text begins with a space continues the current example, and its indentation
    // shrinks to one space. When no example is being gathered, such a line starts a new one
    // instead.
    if (text.starts_with(' ') && !example.empty()) {
      example += ' ';
      example += text.substr(text.find_first_not_of(' '));
      continue;
    }
    finish();
    example = text;
  }
  finish();
}

}  // namespace

std::vector<std::string> WorkedExamplesIn(std::initializer_list<std::string_view> paths) {
  std::vector<std::string> examples;
  for (const std::string_view path : paths) {
    const std::filesystem::path full = std::filesystem::path(CMDGEN_SOURCE_DIR) / path;
    // Any path that is not a directory is read as a single header. A header that cannot be opened
    // throws runtime_error.
    if (!std::filesystem::is_directory(full)) {
      ReadExamples(full, examples);
      continue;
    }
    std::vector<std::filesystem::path> headers;
    for (const auto& entry : std::filesystem::directory_iterator(full)) {
      if (entry.is_regular_file() && entry.path().extension() == ".h") {
        headers.push_back(entry.path());
      }
    }
    // directory_iterator yields entries in no set order, so sorting gives the name order.
    std::ranges::sort(headers);
    for (const auto& header : headers) ReadExamples(header, examples);
  }
  return examples;
}

std::string TableAgainstHeaders(std::vector<std::string> in_headers,
                                std::vector<std::string> in_table) {
  std::ranges::sort(in_headers);
  std::ranges::sort(in_table);
  std::vector<std::string> unchecked;
  std::vector<std::string> unwritten;
  // On sorted ranges set_difference counts duplicates. An example written twice in the headers but
  // once in the table leaves one copy in unchecked.
  std::ranges::set_difference(in_headers, in_table, std::back_inserter(unchecked));
  std::ranges::set_difference(in_table, in_headers, std::back_inserter(unwritten));
  std::string report;
  for (const std::string& example : unchecked) {
    report += "no check for the example: " + example + "\n";
  }
  for (const std::string& example : unwritten) {
    report += "no header holds the example: " + example + "\n";
  }
  return report;
}

}  // namespace cmdgen
